// The PCX decoder on arbitrary bytes: the first five bytes choose the place and the palette flag,
// the rest is the picture file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/headless_platform.h"
#include "screen/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kelpo::HeadlessVideo video;
    if (size < 5) return 0;
    const int x = int16_t(data[0] | (data[1] << 8)) % 800;
    const int y = int16_t(data[2] | (data[3] << 8)) % 600;
    const std::span<const uint8_t> file(data + 5, size - 5);
    kelpo::drawPcxImage(video, file, 0, x, y, data[4] & 1);
    kelpo::PcxHeader header;
    if (kelpo::readPcxHeader(file, header)) (void)kelpo::writePcxHeader(header);
    return 0;
}
