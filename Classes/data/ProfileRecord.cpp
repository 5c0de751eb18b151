/*
 * Turns a ProfileState into one text record and back. The record is a version number and twelve
 * sections parted by '#', with '+' between items and '*' between the parts of an item. kFieldTable
 * drives sections 1 to 3 for defaults, decoding and encoding alike, while sections 4 to 12 are
 * spelled out in both decode() and encode(), which must agree on their order. decode() starts from
 * the defaults, so whatever a damaged record lacks keeps its default, and the damage is reported
 * in the notes.
 */
#include "data/ProfileRecord.h"

#include <array>

#include "data/Util.h"

namespace profile_field {

// The table holds these as functions, not values, so the time is taken when the defaults are set.
int today() { return Util::getCurTime(true); }
int now() { return Util::getCurTime(false); }

}  // namespace profile_field

namespace {

using namespace profile_field;
using S = ProfileState;
using B = TaskBook;
using T = _taskUserInfo;
using L = LeagueTable;
constexpr auto kLong = ProfileField::Kind::Long;

// One row per scalar. The defaults are the new player's; a field without one starts at 0.
constexpr auto kFieldTable = std::to_array<ProfileField>({
    number<&S::diamond>(1, 0, "diamond", 100),
    number<&S::coin>(1, 1, "coin", 10000),
    number<&S::maxScore>(1, 2, "maxScore"),
    number<&S::maxDistance>(1, 3, "maxDistance"),
    number<&S::curSelRole>(1, 4, "curSelRole", 1001),
    number<&S::lastSignInDay>(1, 5, "lastSignInDay", 0, kLong),
    number<&S::accSignInDay>(1, 6, "accSignInDay"),
    number<&S::tasks, &B::record, &T::dailyDoneCount>(1, 7, "dailyDoneCount"),
    number<&S::yueKaCount>(1, 8, "yueKaCount"),
    number<&S::shouChongCount>(1, 9, "shouChongCount"),
    number<&S::yueKaTime>(1, 10, "yueKaTime"),
    number<&S::heartStart>(1, 11, "heartStart", &now),
    number<&S::randNum>(2, 0, "randNum"),
    number<&S::fantuan>(2, 1, "fantuan", 10),
    number<&S::league, &L::group>(2, 2, "group", L::kStartGroup),
    number<&S::league, &L::runTime>(2, 3, "runTime"),
    text(2, 4, "nickName", &S::nickName),
    number<&S::guideStep>(2, 5, "guideStep"),
    number<&S::league, &L::rankNum>(2, 6, "rankNum"),
    number<&S::accumCoin>(2, 7, "accumCoin"),
    number<&S::acuDistance>(2, 8, "acuDistance"),
    number<&S::league, &L::dailyMaxScore>(2, 9, "dailyMaxScore"),
    number<&S::tasks, &B::record, &T::doneTaskCount>(2, 10, "doneTaskCount"),
    number<&S::musicFlag>(2, 11, "musicFlag", MUSIC_MUSIC_ON | MUSIC_EFFECTS_ON),
    number<&S::nameTime>(3, 0, "nameTime"),
    number<&S::heartTime>(3, 1, "heartTime"),
    number<&S::taskFerushTime>(3, 2, "taskFerushTime"),
    number<&S::libaoTime>(3, 3, "libaoTime"),
    number<&S::vip>(3, 4, "vip"),
    number<&S::disIndex>(3, 5, "disIndex", -1),
    number<&S::disAllTime>(3, 6, "disAllTime"),
    number<&S::league, &L::groupTime>(3, 7, "groupTime", &today),
    number<&S::dailyShareTime>(3, 8, "dailyShareTime"),
    number<&S::vip1Time>(3, 9, "vip1Time"),
    number<&S::vip2Time>(3, 10, "vip2Time"),
    number<&S::vip1Count>(3, 11, "vip1Count"),
    number<&S::vip2Count>(3, 12, "vip2Count"),
});

// The writer joins the rows in table order, so each section's rows must
// follow each other with positions 0, 1, 2...
constexpr bool inRecordOrder() {
    // Walks the table expecting the next position each time. (1, 11) followed by (2, 0) opens
    // section 2, while (2, 0) followed by (2, 2) fails. Ending in section 3 proves that none is
    // missing.
    int section = 1, next = 0;
    for (const ProfileField& f : kFieldTable) {
        if (f.section == section + 1 && f.position == 0) ++section, next = 0;
        if (f.section != section || f.position != next) return false;
        ++next;
    }
    return section == 3;
}
static_assert(inRecordOrder(), "the field table must list sections 1 to 3 in position order");

// Each match adds 1, so section 1 gives 12. decode() uses the count to notice a short section.
constexpr size_t fieldsIn(int section) {
    size_t n = 0;
    for (const ProfileField& f : kFieldTable) n += f.section == section;
    return n;
}

// {1: 5, 2: 7} becomes "1*5+2*7", and an empty map adds nothing.
template <class Map>
void joinPairs(std::string& out, const Map& m) {
    bool first = true;
    for (const auto& [k, v] : m) {
        if (!first) out += '+';
        first = false;
        out += std::to_string(k);
        out += '*';
        out += std::to_string(v);
    }
}

}  // namespace

namespace ProfileRecord {

std::span<const ProfileField> fields() { return kFieldTable; }

void setDefaults(ProfileState& state) {
    for (const ProfileField& f : kFieldTable) {
        if (f.kind == ProfileField::Kind::Text) (state.*f.text).clear();
        else f.ref(state) = f.defaultNow();
    }
}

bool decode(const std::string& text, ProfileState& state, std::vector<std::string>& notes) {
    const std::vector<std::string> sections = Util::spilt(text, "#");
    // Leaves the state untouched when the version does not match, so the caller still has what it
    // passed in.
    if (sections.empty() || Util::stoi(sections[0]) != kVersion) return false;

    state = ProfileState();
    setDefaults(state);
    if (sections.size() < kSections + 1) notes.push_back("only " + std::to_string(sections.size()) + " of 13 fields");
    // A section past the end of the record reads as an empty list, so the loops below need no
    // check of their own.
    auto section = [&](size_t i) {
        return i < sections.size() ? Util::spilt(sections[i], "+") : std::vector<std::string>();
    };

    std::vector<std::string> items;
    int current = 0;
    for (const ProfileField& f : kFieldTable) {
        if (f.section != current) {
            current = f.section;
            items = section(current);
            // Only a section that is present can be noted as short, since absent ones are covered
            // by the count above.
            if (static_cast<size_t>(current) < sections.size() && items.size() < fieldsIn(current))
                notes.push_back("section " + std::to_string(current) + " short");
        }
        // The default set above stays. A field appended to the end of a section therefore still
        // reads older records, whereas one put in the middle would shift the positions after it.
        if (static_cast<size_t>(f.position) >= items.size()) continue;
        const std::string& item = items[f.position];
        switch (f.kind) {
            case ProfileField::Kind::Int: f.ref(state) = Util::stoi(item); break;
            // Parsed as a long, then narrowed, because the state keeps an int.
            case ProfileField::Kind::Long: f.ref(state) = static_cast<int>(Util::stol(item)); break;
            case ProfileField::Kind::Text: state.*f.text = item; break;
        }
    }

    // Collections: an item with fewer parts than its kind needs is dropped.
    int shortItems = 0;
    // `parts` is a minimum: parts beyond it are ignored, and a shorter item is counted for one
    // note at the end.
    auto forItems = [&](size_t sec, size_t parts, auto&& take) {
        for (const std::string& item : section(sec)) {
            const std::vector<std::string> p = Util::spilt(item, "*");
            if (p.size() < parts) {
                ++shortItems;
                continue;
            }
            take(p);
        }
    };
    auto pairsInto = [&](size_t sec, std::map<int, int>& m) {
        // emplace() keeps the first value of a repeated key.
        forItems(sec, 2, [&](const std::vector<std::string>& p) { m.emplace(Util::stoi(p[0]), Util::stoi(p[1])); });
    };
    // The first of a repeated role stays.
    forItems(4, 3, [&](const std::vector<std::string>& p) {
        const int id = Util::stoi(p[0]);
        state.roles.emplace(id, _role_user{id, Util::stoi(p[1]), Util::stoi(p[2])});
    });
    pairsInto(5, state.props);
    pairsInto(6, state.tasks.record.tasks);
    pairsInto(7, state.tasks.record.counters);
    pairsInto(8, state.skills);
    forItems(9, 4, [&](const std::vector<std::string>& p) {
        const int id = Util::stoi(p[0]);
        // The record has the id first, while the constructor takes it last.
        state.mails.restore(_mailMsg(Util::stoi(p[1]), p[2], p[3], id));
    });
    forItems(10, 8, [&](const std::vector<std::string>& p) {
        // Rows are taken in stored order with their stored ranks, and nothing here checks their
        // number or the player's place. LeagueTable::repair() does that.
        _rankInfo r;
        r.id = Util::stoi(p[0]);
        r.role = Util::stoi(p[1]);
        r.score = Util::stoi(p[2]);
        r.roleLevel = Util::stoi(p[3]);
        r.skill = Util::stoi(p[4]);
        r.rank = Util::stoi(p[5]);
        r.name = p[6];
        r.vip = Util::stoi(p[7]);
        state.league.rows.push_back(std::move(r));
    });
    pairsInto(11, state.packPayInfo);
    for (const std::string& item : section(12)) state.exchangeBatches.insert(Util::stoi(item));
    if (shortItems > 0) notes.push_back(std::to_string(shortItems) + " short items dropped");
    return true;
}

std::string encode(const ProfileState& state) {
    std::string text = std::to_string(kVersion);
    int current = 0;
    for (const ProfileField& f : kFieldTable) {
        // `current` starts at 0, which no field uses, so the first field also gets a '#' and is
        // parted from the version.
        text += f.section != current ? '#' : '+';
        current = f.section;
        // Text goes out unescaped, so it must hold no separator, or the items after it would shift
        // on reading.
        text += f.kind == ProfileField::Kind::Text ? state.*f.text : std::to_string(f.value(state));
    }
    // Each section starts with its '#'; `sep` is false before its first item.
    bool sep = false;
    auto section = [&] {
        text += '#';
        sep = false;
    };
    // Puts '+' before each item but the first of its section, then returns the text for the caller
    // to append to.
    auto item = [&]() -> std::string& {
        if (sep) text += '+';
        sep = true;
        return text;
    };
    // section() is called even for an empty collection, because decode() finds sections by number
    // and a missing '#' would shift the later ones.
    section();
    for (const auto& [id, r] : state.roles)
        item() += std::to_string(r.roleId) + '*' + std::to_string(r.level) + '*' + std::to_string(r.skillId);
    // Sections 5 to 8, in the order of the pairsInto() calls in decode().
    for (const std::map<int, int>* m :
         {&state.props, &state.tasks.record.tasks, &state.tasks.record.counters, &state.skills}) {
        section();
        joinPairs(text, *m);
    }
    section();
    for (const auto& [id, m] : state.mails.all())
        item() += std::to_string(id) + '*' + std::to_string(m.kind) + '*' + m.title + '*' + m.content;
    // Section 10: the eight parts follow the order in which decode() reads p[0] to p[7], with the
    // name before vip.
    section();
    for (const _rankInfo& r : state.league.rows)
        item() += std::to_string(r.id) + '*' + std::to_string(r.role) + '*' + std::to_string(r.score) + '*' +
                  std::to_string(r.roleLevel) + '*' + std::to_string(r.skill) + '*' + std::to_string(r.rank) + '*' +
                  r.name + '*' + std::to_string(r.vip);
    section();
    joinPairs(text, state.packPayInfo);
    section();
    for (int b : state.exchangeBatches) item() += std::to_string(b);
    return text;
}

}  // namespace ProfileRecord
