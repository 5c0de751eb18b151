// One call made to a recording stand-in of an outside service client.
#pragma once
#include <string>
#include <vector>

struct RecordedCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const RecordedCall& o) const = default;
};

// What a recording shows of a key or secret: never its value, only whether
// one was given and how long it is.
inline std::string redacted(const std::string& secret) {
    return secret.empty() ? "(none)" : "(" + std::to_string(secret.size()) + " characters)";
}
