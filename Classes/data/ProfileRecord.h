// The save record's text and its field table. The record is "28" and twelve
// sections joined by '#'; sections 1 to 3 are scalars joined by '+', the
// others items joined by '+' with parts joined by '*'. Every scalar is one
// row of the field table, which drives reading, writing, the defaults and
// the dump; adding one is a member of ProfileState and a row here.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/ProfileState.h"

struct ProfileField {
    enum class Kind {
        Int,   // read as an int
        Long,  // read as a long, kept as an int
        Text,  // a name: stored as it stands
    };
    // The default when it is not a constant (a day stamp, the time).
    using Compute = int (*)();

    int section;
    int position;
    const char* name;  // the dump's key
    Kind kind;
    int& (*ref)(ProfileState&);
    int (*value)(const ProfileState&);
    std::string ProfileState::*text;
    int defaultValue;
    Compute computeDefault;

    int defaultNow() const { return computeDefault ? computeDefault() : defaultValue; }
};

namespace profile_field {

// The int that a chain of members leads to (&ProfileState::league, &LeagueTable::group).
// clang-format off
template <auto... Path>
int& refAt(ProfileState& s) {
    return (s .* ... .* Path);
}
template <auto... Path>
int valueAt(const ProfileState& s) {
    return (s .* ... .* Path);
}
// clang-format on

struct Default {
    constexpr Default(int v = 0) : value(v) {}
    constexpr Default(ProfileField::Compute f) : compute(f) {}
    int value = 0;
    ProfileField::Compute compute = nullptr;
};

template <auto... Path>
constexpr ProfileField number(int section, int position, const char* name, Default d = {},
                              ProfileField::Kind kind = ProfileField::Kind::Int) {
    return {section, position, name, kind, &refAt<Path...>, &valueAt<Path...>, nullptr, d.value, d.compute};
}

constexpr ProfileField text(int section, int position, const char* name, std::string ProfileState::*member) {
    return {section, position, name, ProfileField::Kind::Text, nullptr, nullptr, member, 0, nullptr};
}

int today();
int now();

}  // namespace profile_field

namespace ProfileRecord {

// The record format written and the only one read.
constexpr int kVersion = 28;
// Sections after the version.
constexpr int kSections = 12;

// Every scalar of the record, in section and position order (which is also the dump's order).
std::span<const ProfileField> fields();

// Every scalar at its default: the start of a new player and of reading a record.
void setDefaults(ProfileState& state);
// Reads a record text into `state` (cleared first; scalars a short record
// lacks keep their defaults). False when the text is not a version-28
// record: then `state` is left as it was. Each thing it could not read as it
// stood (missing sections, short sections, items with too few parts) is one
// entry of `notes`.
bool decode(const std::string& text, ProfileState& state, std::vector<std::string>& notes);
// The record text of `state`.
std::string encode(const ProfileState& state);
// The record has no escaping: a text holding one of its separators ("#", "+", "*") would split it.
inline bool holdsSeparator(const std::string& text) { return text.find_first_of("#+*") != std::string::npos; }

}  // namespace ProfileRecord
