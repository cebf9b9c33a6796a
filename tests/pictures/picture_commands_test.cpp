// kelpo-cli picture: listing an archive and writing its pictures as PNG files, safely for
// archives from elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"
#include "screen/pcx.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

// Runs the tool through the shell and returns its exit status, or -1 when the pipe can't be opened
// or the process ended by a signal. Standard output is appended to out, so a string that already
// holds text keeps it; error output is dropped.
int run(const std::string& args, std::string* out = nullptr) {
    const std::string command = std::string(KELPO_CLI) + " " + args + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    // The pipe is read to its end even without out, so the child never blocks or fails on unread
    // output before pclose waits for it.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        if (out) out->append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The folder is emptied first, so files left by an earlier run can't satisfy the existence checks
// or change the file count.
fs::path scratch(const char* name) {
    const fs::path dir = fs::path(KELPO_PREVIEW_DIR) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(PictureCommands, ListGivesNamesSizesAndOffsets) {
    std::string out;
    ASSERT_EQ(run(std::string("picture list ") + KELPO_PICTURE_ARCHIVE, &out), 0);
    // rfind with position 0 is a starts-with test, so this picture must be on the first line. The
    // space after 392 keeps a longer number such as 3920 from matching.
    EXPECT_EQ(out.rfind("K5Mask01 472 392 ", 0), 0u) << out;
    EXPECT_NE(out.find("\nK5Mask03 640 88 "), std::string::npos);
    EXPECT_NE(out.find("\nK5MASK82 608 432 "), std::string::npos);
    EXPECT_EQ(run("picture list /nonexistent/K5PCX.Dat"), 2);
}

TEST(PictureCommands, PngOfOnePictureHasItsSizeScaled) {
    const fs::path dir = scratch("png_one");
    const std::string file = (dir / "panel.png").string();
    // The name is in lower case here, so the lookup has to work without regard to case.
    ASSERT_EQ(run(std::string("picture png k5mask02 ") + file + " --archive " +
                  KELPO_PICTURE_ARCHIVE + " --scale 2"),
              0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(file, bytes, 1 << 24));
    RgbImage image;
    ASSERT_TRUE(decodePng(bytes, image));
    // Scale 2 turns 168 by 206 pixels into 336 by 412.
    EXPECT_EQ(image.width, 2 * 168);
    EXPECT_EQ(image.height, 2 * 206);
    // An unknown picture and a missing output name both have to end with status 2.
    EXPECT_EQ(run(std::string("picture png K5Mask99 x.png --archive ") + KELPO_PICTURE_ARCHIVE), 2);
    EXPECT_EQ(run("picture png K5Mask01"), 2);
}

// Names are the archive's, so only plain ones become file names: nothing is written outside
// the folder asked for.
TEST(PictureCommands, PngArchiveWritesPlainNamesOnlyInsideItsFolder) {
    const fs::path dir = scratch("png_all");
    std::vector<NamedPicture> pictures;
    {
        std::vector<uint8_t> archive;
        ASSERT_TRUE(readWholeFile(KELPO_PICTURE_ARCHIVE, archive, size_t(16) << 20));
        const int64_t at = findPicture(archive, "K5Mask06");
        const int64_t next = findPicture(archive, "K5Mask07");
        ASSERT_GT(next, at);
        // The bytes from one picture's offset up to the next one's serve as a complete PCX file;
        // this needs K5Mask07 to follow K5Mask06, hence the check above.
        const std::vector<uint8_t> pcx(archive.begin() + at, archive.begin() + next);
        // All three entries share the same valid picture, so only the name can decide which one is
        // written.
        pictures = {{"Good", pcx}, {"../Escape", pcx}, {"sub/x", pcx}};
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(buildPictureArchive(pictures, bytes));
    const fs::path archivePath = dir / "test.dat";
    ASSERT_TRUE(replaceFile(archivePath, std::span<const uint8_t>(bytes)).ok());
    const fs::path out = dir / "out";
    fs::create_directories(out);
    std::string listed;
    // Skipped names don't make the command fail: the status is still 0.
    ASSERT_EQ(run("picture png-archive " + archivePath.string() + " " + out.string(), &listed), 0);
    EXPECT_TRUE(fs::exists(out / "Good.png"));
    EXPECT_FALSE(fs::exists(dir / "Escape.png"));
    EXPECT_FALSE(fs::exists(out / "sub"));
    // The count starts at dir, not out, so a file written one level too high is noticed as well.
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);  // the archive and Good.png
}

}  // namespace
}  // namespace kelpo
