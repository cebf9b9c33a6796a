// What the sheet tools of docs/ share: the top left of the screen written as a PNG, and the
// command line of a tool that takes the one file it writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/screenshot.h"
#include "screen/font.h"

namespace kelpo {

// Pixels (0, 0) to (width - 1, height - 1) of the screen, each drawn scale times as large.
inline int writeSheet(const char* tool, const char* path, const HeadlessVideo& video, int width,
                      int height, int scale) {
    std::vector<uint8_t> crop;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) crop.push_back(video.at(x, y));
    if (!writeIndexedPng(path, crop.data(), width, height, standardPalette, scale)) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
        return 1;
    }
    return 0;
}

// `tool FILE.png`: draw(FILE.png), or the usage and 2.
inline int sheetMain(int argc, char** argv, const char* tool, int (*draw)(const char*)) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", tool);
        return 2;
    }
    return draw(argv[1]);
}

}  // namespace kelpo
