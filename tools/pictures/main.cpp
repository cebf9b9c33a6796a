// kelpo-pictures OUT  draws every picture of the program and writes the archive "K5PCX.Dat" to OUT
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/safe_file.h"
#include "pictures/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelpo-pictures OUT\n");
        return 2;
    }
    std::string why;
    const auto bytes = kelpo::pictures::buildArchive(kelpo::pictures::drawAllPictures(), &why);
    if (bytes.empty()) {
        std::fprintf(stderr, "kelpo-pictures: %s\n", why.c_str());
        return 2;
    }
    if (!kelpo::replaceFile(argv[1], std::span<const uint8_t>(bytes))) {
        std::fprintf(stderr, "kelpo-pictures: cannot write %s\n", argv[1]);
        return 2;
    }
    return 0;
}
