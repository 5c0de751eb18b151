/*
 * Fills a shared list from a text file once and hands out its entries at random, remembering the
 * indices already given. Everything goes through one State from the service slot, so callers share
 * one round. The indices point into the list, which is why reset() clears both together.
 */
#include "data/UserRandomName.h"

#include <cstdlib>

#include "data/ProfileRecord.h"
#include "data/Util.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ServiceSlot.h"

namespace {

using NameState = UserRandomName::State;

NameState& state() { return *NameState::get(); }

// A name goes into the save record unescaped, so it must not hold a separator.
bool usable(const std::string& name) { return !name.empty() && !ProfileRecord::holdsSeparator(name); }

}  // namespace

UserRandomName::State* UserRandomName::State::get() { return engine::ServiceSlot<State>::current(); }

const std::vector<std::string>& UserRandomName::names() {
    NameState& s = state();
    if (!s.read) {
        // Set before the file is read, so a list that comes out empty is not read again on each
        // draw.
        s.read = true;
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile("data/randname.txt");
        // Lines end in CR LF; a file saved with bare LF reads the same.
        for (std::string line : Util::spilt(text, "\n")) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (usable(line)) s.names.push_back(line);
        }
    }
    return s.names;
}

std::string UserRandomName::draw() {
    const std::vector<std::string>& list = names();
    if (list.empty()) return kFallbackName;
    NameState& s = state();
    if (s.drawn.size() >= list.size()) s.drawn.clear();
    std::vector<size_t> free;
    free.reserve(list.size() - s.drawn.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (!s.drawn.count(i)) free.push_back(i);
    // free cannot be empty here: a full drawn set was cleared above, so with 3 names and 3 drawn
    // the choice is again among all 3.
    const size_t pick = free[static_cast<size_t>(lrand48()) % free.size()];
    s.drawn.insert(pick);
    return list[pick];
}

void UserRandomName::reset() {
    NameState& s = state();
    s.read = false;
    s.names.clear();
    s.drawn.clear();
}
