#include "DumpLine.h"

#include <exception>

#include <nlohmann/json.hpp>

std::string dumpLine(const Host::DumpFn& fn, const std::string& name, const std::string& argument) {
    nlohmann::json line;
    try {
        line = fn(argument);
    } catch (const std::exception& e) {
        line = {{"dump", name}, {"error", e.what()}};
    }
    // Invalid UTF-8 (a stored value may hold anything) is replaced, never thrown on.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
