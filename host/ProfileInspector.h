// Reads the player's profile for the host's `dump profile`: every scalar of
// the record's field table under its name, in the table's order, then the
// collections (roles, props, tasks, counters, skills, mails, the league
// table, pay packs, gift-code batches). Read through the profile's getters.
#pragma once
#include <string>

class UserDataManager;

namespace ProfileInspector {

// The profile as one JSON object, keys in the order above; invalid UTF-8 in a
// name (a damaged record) is replaced, never thrown on.
std::string text(const UserDataManager& profile);

}  // namespace ProfileInspector
