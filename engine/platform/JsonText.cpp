/*
 * Passes no callback and turns exceptions off, so callers must test for a discarded value.
 */
#include "engine/platform/JsonText.h"

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json parseJson(std::string_view text) {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace engine
