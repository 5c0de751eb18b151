// One call made to a recording stand-in of an outside service client.
#pragma once
#include <string>
#include <vector>

struct RecordedCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const RecordedCall& o) const = default;
};
