/*
 * Drives replaceFile and createFileOnce against a real scratch folder and checks that a write
 * either lands whole or leaves the old file as it was. The fixture makes a fresh folder for the
 * running test, and most tests end by listing it, so a temporary left behind shows up as an extra
 * name. Failures are provoked with real system means: modes, links, a file size limit, another
 * user id, and a replaced rename call. Those that would change the test process itself run in a
 * forked child, which reports through its exit code.
 */
#include "base/safe_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/child_process.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

// SetUp and TearDown bracket each test, so no test sees another's files or its replaced rename
// call.
class SafeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep two runs at the same time in separate folders. A
        // process id can come round again, so SetUp first clears what an earlier run may have left
        // under the same name.
        dir = fs::temp_directory_path() /
              ("kelpo_safe_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The replaced rename call outlives the test that set it, so it is put back here, even
        // when that test stopped at a failed assertion.
        setRenameCallForTesting(nullptr);
        // A test that stopped while its folder was mode 0555 would leave a folder whose entries
        // cannot be deleted; the owner's rights must come back before remove_all.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Every name in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    static mode_t modeOf(const fs::path& p) {
        struct stat st;
        // The mask keeps the set-id and sticky bits beside the nine permission bits. A missing
        // file gives 0, which matches none of the modes expected below.
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // The work may drop root or lower a limit for good, which must not reach the tests that
    // follow; its return value comes back as the result.
    static int inChild(const std::function<int()>& work) { return test::runInChild(work); }
    fs::path dir;
};

TEST_F(SafeFile, ReplacesWholeAndLeavesNoTemporary) {
    const fs::path f = dir / "K5Config.Dat";
    ASSERT_TRUE(replaceFile(f, std::string_view("first")));
    EXPECT_EQ(contents(f), "first");
    ASSERT_TRUE(replaceFile(f, std::string_view("second, longer")));
    EXPECT_EQ(contents(f), "second, longer");
    ASSERT_TRUE(replaceFile(f, std::string_view("")));
    EXPECT_EQ(contents(f), "");
    EXPECT_EQ(names(), std::vector<std::string>{"K5Config.Dat"});
}

// A killed run leaves its temporary behind: harmless, and gone after the next good write. The
// temporaries of other files and the user's own files that merely look alike stay.
TEST_F(SafeFile, StaleTemporariesGoWithTheNextWrite) {
    const fs::path f = dir / "K5Albero.Dat";
    // A stale temporary is a dot, the target's name, a dot, six characters and ".tmp". Here
    // "a1B2c3" has six and goes, while "notmine" below has seven and stays.
    put(dir / ".K5Albero.Dat.a1B2c3.tmp", "cut");
    put(dir / ".K5Config.Dat.a1B2c3.tmp", "other file's");
    put(dir / ".K5Albero.Dat.notmine.tmp", "user's");
    put(dir / "K5Albero.Dat.tmp", "user's");
    ASSERT_TRUE(replaceFile(f, std::string_view("book")));
    EXPECT_EQ(names(),
              (std::vector<std::string>{".K5Albero.Dat.notmine.tmp", ".K5Config.Dat.a1B2c3.tmp",
                                        "K5Albero.Dat", "K5Albero.Dat.tmp"}));
}

TEST_F(SafeFile, FollowsSymbolicLinksAndKeepsThem) {
    fs::create_directories(dir / "real");
    put(dir / "real" / "book.dat", "old");
    // A relative link target is resolved from the folder holding the link, not from the working
    // directory. The chain is link2, link1, real/book.dat, and the new text must reach its far
    // end.
    fs::create_symlink("real/book.dat", dir / "link1");
    fs::create_symlink("link1", dir / "link2");
    ASSERT_TRUE(replaceFile(dir / "link2", std::string_view("new")));
    EXPECT_TRUE(fs::is_symlink(dir / "link1"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2"));
    EXPECT_EQ(contents(dir / "real" / "book.dat"), "new");
    // A link to a file not there yet makes that file.
    fs::create_symlink("real/later.dat", dir / "dangling");
    ASSERT_TRUE(replaceFile(dir / "dangling", std::string_view("made")));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(contents(dir / "real" / "later.dat"), "made");
    // A loop of links is refused.
    fs::create_symlink("loopB", dir / "loopA");
    fs::create_symlink("loopA", dir / "loopB");
    EXPECT_EQ(replaceFile(dir / "loopA", std::string_view("x")).error, WriteError::NotRegularFile);
}

TEST_F(SafeFile, KeepsPermissionsAndOwner) {
    const fs::path f = dir / "private.dat";
    put(f, "old");
    ::chmod(f.c_str(), 0600);
    ASSERT_TRUE(replaceFile(f, std::string_view("new")));
    EXPECT_EQ(modeOf(f), 0600u);
    ::chmod(f.c_str(), 0640);
    // A temporary created with mode 0600 would pass the check above by accident; 0640 shows that
    // the old file's mode is carried over.
    ASSERT_TRUE(replaceFile(f, std::string_view("newer")));
    EXPECT_EQ(modeOf(f), 0640u);
    if (::geteuid() == 0) {  // only root may give a file away
        // The owner has to differ from the writer's own id 0, otherwise a new file would have the
        // right owner without any work.
        ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
        ASSERT_TRUE(replaceFile(f, std::string_view("theirs")));
        struct stat st;
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

TEST_F(SafeFile, RefusesReadOnlyFilesAndWhatIsNotAFile) {
    const fs::path f = dir / "locked.dat";
    put(f, "keep me");
    ::chmod(f.c_str(), 0444);
    // Root can open a 0444 file for writing, so this refusal has to come from the mode bits and
    // not from a failed open. The test therefore needs no exception for root.
    const WriteResult locked = replaceFile(f, std::string_view("new"));
    EXPECT_EQ(locked.error, WriteError::ReadOnly);
    EXPECT_EQ(contents(f), "keep me");
    EXPECT_EQ(modeOf(f), 0444u);

    fs::create_directories(dir / "folder");
    EXPECT_EQ(replaceFile(dir / "folder", std::string_view("x")).error, WriteError::NotRegularFile);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    // Not every system has this device. Where it exists, it must still be a character device
    // afterwards: a rename over it would have put a plain file in its place.
    if (fs::exists("/dev/full")) {
        const WriteResult device = replaceFile("/dev/full", std::string_view("x"));
        EXPECT_EQ(device.error, WriteError::NotRegularFile);
        EXPECT_FALSE(device.message().empty());
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "locked.dat"}));
}

TEST_F(SafeFile, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    const WriteResult missing = replaceFile(dir / "no" / "such" / "f.dat", std::string_view("x"));
    EXPECT_EQ(missing.error, WriteError::Create);
    EXPECT_EQ(missing.systemError, ENOENT);
    EXPECT_NE(missing.message().find("No such file"), std::string::npos) << missing.message();

    const fs::path f = dir / "f.dat";
    // The file itself is open to everyone with 0666, so the read-only refusal cannot come first.
    // What stops the write is the 0555 folder, where no temporary can be made.
    put(f, "old");
    ::chmod(f.c_str(), 0666);
    ::chmod(dir.c_str(), 0555);
    // Exit code 10 means root could not be dropped, 1 a wrong result, 0 success. The group is
    // changed before the user, because after setuid the process no longer has the right to change
    // its group.
    const int code = inChild([&] {
        // Root writes anywhere: the folder is tried by a process that may not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        const WriteResult r = replaceFile(f, std::string_view("new"));
        return r.error == WriteError::Create && r.systemError == EACCES ? 0 : 1;
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(contents(f), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"f.dat"});
}

// A full disk: the file size limit cuts the write short, as a disk that fills up would.
TEST_F(SafeFile, AShortWriteLeavesTheOldFile) {
    const fs::path f = dir / "K5Albero.Dat";
    put(f, "the old book");
    const std::string big(100000, 'b');
    const int code = inChild([&] {
        // By default this signal kills a process that writes past its file size limit. Ignored,
        // the write fails with EFBIG instead, and replaceFile gets to handle it.
        std::signal(SIGXFSZ, SIG_IGN);
        // With 4096 as the hard limit too, an ordinary process cannot raise it again. The 100000
        // bytes of text cannot fit, so the write fails part way.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        const WriteResult r = replaceFile(f, std::string_view(big));
        if (r.error != WriteError::Write || r.systemError != EFBIG) return 1;
        return r.message().find("cannot write") == std::string::npos ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(contents(f), "the old book");
    EXPECT_EQ(names(), std::vector<std::string>{"K5Albero.Dat"});
}

TEST_F(SafeFile, ARefusedRenameLeavesTheOldFile) {
    const fs::path f = dir / "K5Config.Dat";
    put(f, "old settings");
    setRenameCallForTesting([](const char*, const char*) {
        errno = EBUSY;
        return -1;
    });
    const WriteResult r = replaceFile(f, std::string_view("new settings"));
    EXPECT_EQ(r.error, WriteError::Replace);
    EXPECT_EQ(r.systemError, EBUSY);
    EXPECT_EQ(contents(f), "old settings");
    // The temporary was already written in full when the rename failed, so the clean-up after that
    // last step is tested here.
    EXPECT_EQ(names(), std::vector<std::string>{"K5Config.Dat"});
}

TEST_F(SafeFile, CreateOnceNeverReplaces) {
    const fs::path f = dir / "K5Albero.Dat";
    const std::vector<uint8_t> seed = {1, 2, 3};
    ASSERT_TRUE(createFileOnce(f, seed));
    EXPECT_EQ(contents(f), "\x01\x02\x03");
    put(f, "user's book");
    EXPECT_EQ(createFileOnce(f, seed).error, WriteError::Exists);
    EXPECT_EQ(contents(f), "user's book");
    // The link's target does not exist, yet the name is taken. Following the link would create
    // "elsewhere", which the check two lines on rules out.
    fs::create_symlink("elsewhere", dir / "link");
    EXPECT_EQ(createFileOnce(dir / "link", seed).error, WriteError::Exists);
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    EXPECT_EQ(createFileOnce(dir / "no" / "f", seed).error, WriteError::Create);
    EXPECT_EQ(names(), (std::vector<std::string>{"K5Albero.Dat", "link"}));
}

// Writers of one file at the same moment each use their own temporary: the file is always one
// writer's whole text, and no writer removes another's temporary from under it.
TEST_F(SafeFile, ConcurrentWritersNeverShareATemporary) {
    const fs::path f = dir / "shared.dat";
    std::vector<pid_t> children;
    for (int w = 0; w < 4; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Writer 0 writes 5000 times 'a', writer 3 writes 5003 times 'd'. Different letters
            // and lengths make a mix of two texts visible.
            const std::string text(5000 + w, char('a' + w));
            int failures = 0;
            // The negated result adds 1 for each failed write, so one lost temporary among the 60
            // rounds is enough to fail the child.
            for (int i = 0; i < 60; ++i) failures += !replaceFile(f, std::string_view(text));
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string last = contents(f);
    ASSERT_GE(last.size(), 5000u);
    // Whichever writer came last, the text must be its first letter repeated; a second letter
    // would mean two writers shared a file.
    EXPECT_EQ(last, std::string(last.size(), last[0]));
    EXPECT_EQ(names(), std::vector<std::string>{"shared.dat"});
}

}  // namespace
}  // namespace kelpo
