// One line of a prize list: the picture, an (always empty) name, the award id
// and its count.
#pragma once
#include <string>

struct AwardItemInfo {
    AwardItemInfo(const std::string& icon_, const std::string& name_, int id_, int count_)
        : icon(icon_), name(name_), id(id_), count(count_) {}

    std::string icon;
    std::string name;
    int id = 0;
    int count = 0;
};
