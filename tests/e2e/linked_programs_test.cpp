// Two whole programs playing one game over the link: one lets the program play black ("KELPO -
// Umano"), the other has a person typing white's moves. Joined by a pair of pseudo-terminals
// whose far ends this test relays (so it sees every byte), or by TCP on this machine.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "board/notation.h"
#include "control/configuration.h"
#include "e2e/program_run.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"

#include "platform/free_port.h"

namespace kelpo {

namespace {

namespace fs = std::filesystem;

// The program plays black from 2 s on (when the peer has connected), and answers no to the
// exit question the peer's farewell raises.
constexpr const char* PROGRAM_SIDE =
    "key Shift+F8\nkey 4\nkey Enter\nkey Shift+F7\n"
    "sleep 2000\nkey Shift+F2\n"
    "sleep 7000\nshot question.png\nkey n\nkey Esc\nkey s\n";
// White's replies to the program's moves (it plays the same moves every time), one every 1.2 s.
constexpr const char* WHITE_MOVES[] = {"f6", "f4", "d6"};

std::string typingSide() {
    std::string s = "sleep 1000\nkey Shift+F8\nkey 4\nkey Enter\nkey Shift+F7\nsleep 2500\n";
    for (const char* m : WHITE_MOVES) s += std::string("type ") + m + "\nsleep 1200\n";
    return s + "key Esc\nkey s\n";
}

// A directory with the data files and a configuration, and a script that starts by switching
// on the saving of the game on every pass.
void prepare(const fs::path& d, const std::string& script) {
    fs::create_directories(d);
    // Not the shipped book: from the seed the program's moves are its search's, which the
    // typed replies follow.
    for (const auto& f : fs::directory_iterator(KELPO_DATA_DIR))
        if (f.path().filename() != "K5Albero.Dat")
            fs::copy_file(f.path(), d / f.path().filename(), fs::copy_options::overwrite_existing);
    GameState g;
    ASSERT_EQ(writeConfiguration((d / CONFIG_FILE_NAME).c_str(), GameControl{}, g, ClockTimes{}),
              1);
    // Alt+F10: the game is saved on every pass.
    std::ofstream(d / "script.txt") << "key Alt+F10\n" << script;
}

pid_t startProgram(const fs::path& d, const std::string& com2) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string dir = d.string(), script = (d / "script.txt").string(),
                          err = (d / "stderr.txt").string();
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 2);
        execl(KELPO_BINARY, KELPO_BINARY, "--headless", "--script", script.c_str(), "--dir",
              dir.c_str(), "--com2", com2.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit code, or -1 after killing a program that ran past the deadline.
int reap(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(20000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string movesSaved(const fs::path& d) {
    GameControl c;
    auto g = std::make_unique<GameState>();
    ClockTimes t;
    if (readConfiguration((d / CONFIG_FILE_NAME).c_str(), c, *g, t) != 1) return "?";
    std::string m;
    for (int k = 0; k < g->currentIndex; ++k) m += squareName(g->moveList[size_t(k)]);
    return m;
}

// Whether the exit question's box covers the middle of the board in that picture.
bool showsExitQuestion(const fs::path& png) {
    std::vector<uint8_t> bytes;
    RgbImage img;
    if (!readWholeFile(png.string(), bytes, 1 << 22) || !decodePng(bytes, img)) return false;
    int grey = 0;
    for (int x = 140; x < 420; ++x) {
        const uint8_t* p = &img.rgb[(size_t(296) * size_t(img.width) + size_t(x)) * 3];
        grey += p[0] == p[1] && p[1] == p[2] && p[0] > 150;
    }
    return grey > 200;
}

using kelpo::testing::freePort;

struct Pty {
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
    int master = -1;
    std::string slave;
};

// Copies what each side sends to the other and keeps it.
class Relay {
  public:
    Relay(int a, int b) : a_(a), b_(b), thread_([this] { run(); }) {}
    ~Relay() { stop(); }
    // After this the logs are complete.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::string fromA, fromB;

  private:
    void run() {
        while (!stop_) {
            pollfd p[2] = {{a_, POLLIN, 0}, {b_, POLLIN, 0}};
            if (poll(p, 2, 20) <= 0) continue;
            copy(p[0], a_, b_, fromA);
            copy(p[1], b_, a_, fromB);
        }
    }
    static void copy(const pollfd& p, int from, int to, std::string& log) {
        if (!(p.revents & POLLIN)) {
            if (p.revents & (POLLHUP | POLLERR)) usleep(5000);  // no program on that end yet
            return;
        }
        char buf[64];
        const ssize_t n = read(from, buf, sizeof buf);
        if (n <= 0) return;
        log.append(buf, size_t(n));
        if (write(to, buf, size_t(n)) != n) log += "<lost>";
    }
    int a_, b_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class LinkedPrograms : public ProgramRun {
  public:
    // Runs both, returns their exit codes; the games they saved are in a/ and b/.
    std::pair<int, int> play(const std::string& com2a, const std::string& com2b) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        const pid_t a = startProgram(dir / "a", com2a);
        const pid_t b = startProgram(dir / "b", com2b);
        const int ra = reap(a, deadline), rb = reap(b, deadline);
        return {ra, rb};
    }
};

void expectOneGame(const fs::path& dir) {
    const std::string a = movesSaved(dir / "a"), b = movesSaved(dir / "b");
    EXPECT_EQ(a.size(), 2 * (1 + 2 * std::size(WHITE_MOVES))) << a;
    EXPECT_EQ(a, b);
    for (size_t k = 0; k < std::size(WHITE_MOVES); ++k)
        EXPECT_EQ(a.substr(4 * k + 2, 2), WHITE_MOVES[k]) << a;
    EXPECT_TRUE(showsExitQuestion(dir / "a" / "question.png"))
        << "the farewell did not raise the exit question";
}

}  // namespace

TEST_F(LinkedPrograms, OneGameOverAPairOfPseudoTerminals) {
    Pty pa, pb;
    if (pa.slave.empty() || pb.slave.empty()) GTEST_SKIP() << "no pseudo-terminals here";
    prepare(dir / "a", PROGRAM_SIDE);
    prepare(dir / "b", typingSide());
    std::string fromA, fromB;
    {
        Relay relay(pa.master, pb.master);
        const auto [ra, rb] = play(pa.slave, pb.slave);
        EXPECT_EQ(ra, 0);
        EXPECT_EQ(rb, 0);
        usleep(100000);
        relay.stop();
        fromA = relay.fromA;
        fromB = relay.fromB;
    }
    expectOneGame(dir);
    // Exactly the moves each side made, in capitals, nothing echoed; each ends with 27.
    const std::string game = movesSaved(dir / "a");
    std::string black, white;
    for (size_t k = 0; k + 1 < game.size(); k += 2) {
        std::string m = game.substr(k, 2);
        m[0] = char(m[0] - 'a' + 'A');
        (k % 4 == 0 ? black : white) += m;
    }
    EXPECT_EQ(fromA, black + "\x1b");
    EXPECT_EQ(fromB, white + "\x1b");
}

TEST_F(LinkedPrograms, OneGameOverTcpOnThisMachine) {
    // A port free at the moment: the program's side listens on it, the typing side connects.
    const int port = freePort();
    prepare(dir / "a", PROGRAM_SIDE);
    prepare(dir / "b", typingSide());
    const auto [ra, rb] = play("tcp-listen:127.0.0.1:" + std::to_string(port),
                               "tcp:127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(ra, 0);
    EXPECT_EQ(rb, 0);
    expectOneGame(dir);
}

TEST_F(LinkedPrograms, AMissingDeviceGivesASilentLinkAndOneLineSayingWhy) {
    prepare(dir / "a", "key Shift+F7\ntype f5\nkey Shift+F7\nkey Shift+F7\nkey Esc\nkey s\n");
    const pid_t a = startProgram(dir / "a", "/nonexistent/ttyS9");
    EXPECT_EQ(reap(a, std::chrono::steady_clock::now() + std::chrono::seconds(20)), 0);
    EXPECT_EQ(movesSaved(dir / "a"), "f5");
    std::ifstream err(dir / "a" / "stderr.txt");
    std::string line;
    int lines = 0;
    while (std::getline(err, line)) {
        ++lines;
        EXPECT_NE(line.find("COM2"), std::string::npos) << line;
        EXPECT_NE(line.find("No such file"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 2);  // once each time the link was switched on
}

}  // namespace kelpo
