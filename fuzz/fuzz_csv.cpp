// Feeds arbitrary bytes to both CSV readers: nothing may crash or read past
// the header, whatever the lines, cells and type words look like.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/CSVMap.h"
#include "data/CSVVector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSVVector list;
    list.initFromText(text);
    CSVMap map;
    map.initFromText(text);
    for (const auto& row : list.getData())
        for (const auto& [name, value] : row) (void)value.asString();
    (void)map.getSortedKeys();
    return 0;
}
