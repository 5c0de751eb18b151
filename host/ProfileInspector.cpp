/*
 * Writes the whole player profile as one line of JSON, reading it through the manager's getters
 * and changing nothing. The plain fields come first, from the record's own field table, followed
 * by the collections.
 */
#include "ProfileInspector.h"

#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ProfileRecord.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"

namespace ProfileInspector {

// ordered_json keeps keys in the order they are assigned, so moving a block here changes the
// output.
std::string text(const UserDataManager& profile) {
    using json = nlohmann::ordered_json;
    json j;
    const ProfileState& state = profile.getState();
    // Driven by the table, so a field added there appears here unasked.
    for (const ProfileField& f : ProfileRecord::fields()) {
        if (f.kind == ProfileField::Kind::Text) j[f.name] = state.*f.text;
        else j[f.name] = f.value(state);
    }
    // Gives [[key, value], ...] in rising key order: {3: 1, 7: 2} becomes [[3,1],[7,2]], with the
    // keys kept as numbers.
    auto pairs = [](const std::map<int, int>& m) {
        json a = json::array();
        for (const auto& [k, v] : m) a.push_back({k, v});
        return a;
    };
    json roles = json::array();
    for (const auto& [id, r] : profile.getRoles())
        roles.push_back({{"roleId", r->roleId}, {"level", r->level}, {"skillId", r->skillId}});
    j["roles"] = roles;
    j["props"] = pairs(profile.getProps());
    j["tasks"] = pairs(profile.getTaskUserInfos().tasks);
    j["counters"] = pairs(profile.getTaskUserInfos().counters);
    j["skills"] = pairs(profile.getSkills());
    json mails = json::array();
    for (const auto& [id, m] : profile.getMails())
        mails.push_back({{"id", m.id}, {"kind", m.kind}, {"title", m.title}, {"content", m.content}});
    j["mails"] = mails;
    json rows = json::array();
    for (const _rankInfo& r : profile.getRankInfo())
        rows.push_back({{"id", r.id},
                        {"rank", r.rank},
                        {"name", r.name},
                        {"role", r.role},
                        {"roleLevel", r.roleLevel},
                        {"skill", r.skill},
                        {"score", r.score},
                        {"vip", r.vip}});
    j["rankInfos"] = rows;
    j["packPayInfo"] = pairs(profile.getPackPayInfo());
    const std::set<int>& batches = profile.getExchangeBatches();
    j["exchangeBatches"] = std::vector<int>(batches.begin(), batches.end());
    // The indent of -1 keeps it on one line. Bytes that are not valid UTF-8 are replaced; the
    // default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace ProfileInspector
