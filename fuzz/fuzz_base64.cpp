// libFuzzer target: Base64. Checks, for every input:
//  - decode never crashes, and on success re-encoding gives the input back
//    once white space is removed and padding restored (the canonical form);
//  - the input as raw bytes survives encode then decode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/Base64.h"

namespace {

std::string canonical(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=') out += c;
    while (out.size() % 4 != 0) out += '=';
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string decoded;
    if (engine::Base64::decode(input, decoded)) {
        if (engine::Base64::encode(decoded) != canonical(input)) std::abort();
    } else if (!decoded.empty()) {
        std::abort();  // a refusal leaves nothing behind
    }

    std::string back;
    if (!engine::Base64::decode(engine::Base64::encode(input), back) || back != input) std::abort();
    return 0;
}
