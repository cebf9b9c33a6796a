// The picture archive on arbitrary bytes: directory lookups, then drawing what they point to.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/headless_platform.h"
#include "screen/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kelpo::HeadlessVideo video;
    const std::span<const uint8_t> archive(data, size);
    // The first entry's own name, so that the fuzzer reaches the drawing without guessing names.
    std::string first;
    for (size_t i = 0; i < size && i < kelpo::PICTURE_NAME_SIZE && data[i]; ++i)
        first.push_back(char(data[i]));
    for (const std::string& name : {first, std::string("K5Mask01"), std::string("k5mask02")}) {
        const int64_t offset = kelpo::findPicture(archive, name);
        if (offset != -1) kelpo::drawPcxImage(video, archive, offset, 472, 186, true);
    }
    return 0;
}
