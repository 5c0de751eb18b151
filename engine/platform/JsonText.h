// Reading JSON text. The parser is compiled in this one place for the whole
// program: instantiated in every file that reads JSON, it was most of their
// compile time.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {

// `text` as one JSON value; a discarded value (`is_discarded()`) when it is
// not exactly one well-formed value. Never throws.
nlohmann::json parseJson(std::string_view text);

}  // namespace engine
