// The archive tool, run as a program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "screen/pcx.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

// Runs the tool through the shell and returns its exit status, or -1 when the command did not exit
// normally. The arguments go into the command unchanged, so callers put their own single quotes
// around paths. The tool's error output is thrown away.
int runTool(const std::string& args) {
    const std::string cmd =
        std::string("'") + KELPO_PCX_ARCHIVE_TOOL + "' " + args + " 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(PcxArchiveTool, AssemblesNamedPicturesAndRefusesBadInput) {
    const fs::path dir = fs::temp_directory_path() / "kelpo_pcx_tool";
    fs::remove_all(dir);
    fs::create_directories(dir);
    HeadlessVideo v;
    DevicePlatform machine{Devices{&v}};
    Screen s{machine};
    // Picture a is one row of 16 pixels in colour 6 and b is 32 by 2 pixels, so the two files
    // differ in size as well as content.
    for (int x = 0; x < 16; ++x) v.pixels()[x] = 6;
    const std::string a = (dir / "a.pcx").string(), b = (dir / "b.pcx").string();
    ASSERT_TRUE(savePcx(s, a, 0, 0, 15, 0, {}));
    ASSERT_TRUE(savePcx(s, b, 0, 0, 31, 1, {}));
    const std::string out = (dir / "K5PCX.Dat").string();
    ASSERT_EQ(runTool("'" + out + "' Pic1='" + a + "' Pic2='" + b + "'"), 0);
    std::vector<uint8_t> archive, second;
    ASSERT_TRUE(readWholeFile(out, archive, 1 << 20));
    ASSERT_TRUE(readWholeFile(b, second, 1 << 20));
    // Stored as Pic2 and looked up as PIC2: case does not matter. The position must be above 0
    // because the directory comes before the pictures.
    const int64_t at = findPicture(archive, "PIC2");
    ASSERT_GT(at, 0);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), archive.begin() + at));

    const std::string text = (dir / "text.pcx").string();
    ASSERT_TRUE(replaceFile(text, std::vector<uint8_t>(200, 'x')).ok());
    // 200 bytes are more than the 128-byte header, so the refusal must come from the content and
    // not the length.
    EXPECT_EQ(runTool("'" + out + "' Bad='" + text + "'"), 2);
    // Names that differ only in case count as the same name.
    EXPECT_EQ(runTool("'" + out + "' Pic1='" + a + "' pic1='" + b + "'"), 2);
    EXPECT_EQ(runTool("'" + out + "' NoEquals"), 2);
    EXPECT_EQ(runTool("'" + out + "' X='" + (dir / "missing.pcx").string() + "'"), 2);
    EXPECT_EQ(runTool(""), 2);
    // Failed runs left the good archive alone.
    std::vector<uint8_t> again;
    ASSERT_TRUE(readWholeFile(out, again, 1 << 20));
    EXPECT_EQ(again, archive);
    fs::remove_all(dir);
}

TEST(PcxArchiveTool, TestArchiveDrawsTheStartUpBackgroundWithItsPalette) {
    HeadlessVideo v;
    DevicePlatform machine{Devices{&v}};
    Screen s{machine};
    ASSERT_EQ(showPicture(s, "K5Mask01", 0, 0, true, KELPO_TEST_PICTURE_ARCHIVE), PcxStatus::Drawn);
    EXPECT_EQ(v.at(0, 0), 7);
    EXPECT_EQ(v.at(200, 200), 2);
    // Palette entries hold six bits per colour, so the picture's 0xAF arrives as 43.
    EXPECT_EQ(v.palette()[2], (Rgb{0, 0xAF >> 2, 0}));
    for (const char* name :
         {"K5Mask02", "K5Mask03", "K5Mask06", "K5Mask07", "K5Mask10", "K5Mask11"})
        EXPECT_EQ(showPicture(s, name, 472, 186, false, KELPO_TEST_PICTURE_ARCHIVE),
                  PcxStatus::Drawn)
            << name;
}

}  // namespace
}  // namespace kelpo
