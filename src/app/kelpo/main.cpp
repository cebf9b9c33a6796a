// kelpo, the program: the options of the platform layer, the backend, then the program's own
// start-up, main loop and shutdown.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/startup.h"
#include "platform/backend.h"
#include "platform/headless_platform.h"
#include "platform/headless_script.h"
#include "platform/quit_signal.h"
#include "platform/serial_device.h"
#include "search/endgame_solver.h"

namespace {

constexpr const char* USAGE =
    "usage: kelpo [--headless] [--script FILE] [--scale N] [--dir DIR]\n"
    "             [--com1 DEVICE] [--com2 DEVICE] [--help] [--version]\n"
    "  --headless     no window: an in-memory screen (with --script, scripted input)\n"
    "  --script FILE  the input of a headless run, one event a line\n"
    "  --scale N      the window's pixels per screen pixel, 1..8 (default 2)\n"
    "  --dir DIR      the working directory: data files are read and user files written there\n"
    "  --com1 DEVICE  the serial device behind COM1 (and --com2 behind COM2): a terminal\n"
    "                 device (default /dev/ttyS0 and /dev/ttyS1; a headless run has none),\n"
    "                 tcp:HOST:PORT to connect to a peer, tcp-listen:[HOST:]PORT to wait for one\n";

struct Options {
    bool headless = false;
    std::string script, dir, com1, com2;
    int scale = 2;
};

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "kelpo: %s\n", problem);
    std::fputs(USAGE, stderr);
    return 2;
}

// -1 to go on, else the exit code.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            out = argv[++i];
            return true;
        };
        if (a == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("KELPO 5.3");
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return usage("--script needs a file");
            o.headless = true;
        } else if (a == "--dir") {
            if (!value(o.dir)) return usage("--dir needs a directory");
        } else if (a == "--com1") {
            if (!value(o.com1)) return usage("--com1 needs a device");
        } else if (a == "--com2") {
            if (!value(o.com2)) return usage("--com2 needs a device");
        } else if (a == "--scale") {
            std::string v;
            if (!value(v)) return usage("--scale needs a number");
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 8) return usage("--scale takes 1 to 8");
            o.scale = int(n);
        } else {
            const std::string problem = "unknown option " + a;
            return usage(problem.c_str());
        }
    }
    return -1;
}

// Where ./run keeps the program's working directory, data files included.
std::string runFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/kelpo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kelpo";
    return "~/.local/share/kelpo";
}

// The program runs without its data files, but plainly: one line says which are missing.
void noteMissingDataFiles() {
    const std::vector<std::string> missing = kelpo::missingDataFiles();
    if (missing.empty()) return;
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr,
                 "kelpo: missing in the working directory: %s; ./run puts them in %s and starts "
                 "the program there\n",
                 names.c_str(), runFolder().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelpo;
    Options o;
    if (const int done = parse(argc, argv, o); done >= 0) return done;

    // The script is named from where kelpo was started; what it names is in the working
    // directory.
    ScriptParse script;
    if (!o.script.empty()) {
        script = loadScript(o.script);
        if (!script.ok()) {
            std::fprintf(stderr, "kelpo: %s:%d: %s\n", o.script.c_str(), script.errorLine,
                         script.error.c_str());
            return 2;
        }
    }
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0) {
        std::fprintf(stderr, "kelpo: cannot use the directory %s: %s\n", o.dir.c_str(),
                     std::strerror(errno));
        return 2;
    }

    noteMissingDataFiles();

    // The endgame solver's table and threads, made once before any search.
    EndgameSolver& solver = programSolver();
    std::unique_ptr<Backend> backend;
    if (o.headless) {
        auto headless = makeHeadlessPlatform(std::move(script.events));
        headless->ticks.setReadsPerTick(HEADLESS_READS_PER_TICK);
        // Virtual time moves with the clock readings: the solver reads the clock only between
        // its root's moves, where the count does not depend on how its threads ran.
        solver.setClockBetweenChildrenOnly(true);
        backend = std::move(headless);
    } else {
        std::string error;
        backend = makeSdlPlatform(o.scale, &error);
        if (!backend) {
            std::fprintf(stderr, "kelpo: no window: %s\n", error.c_str());
            return 1;
        }
    }
    DevicePlatform& platform = backend->platform();
    // A headless run keeps its logging ports unless told otherwise; a window has the machine's.
    if (!o.headless) {
        if (o.com1.empty()) o.com1 = DEFAULT_COM1;
        if (o.com2.empty()) o.com2 = DEFAULT_COM2;
    }
    std::unique_ptr<SerialPort> com1, com2;
    if (!o.com1.empty()) platform.devices.com1 = (com1 = makeSerialPort(o.com1)).get();
    if (!o.com2.empty()) platform.devices.com2 = (com2 = makeSerialPort(o.com2)).get();
    // A peer that hangs up makes the link silent, not the program end.
    signal(SIGPIPE, SIG_IGN);
    // Under a file-size limit an oversized write fails as on a full disk, instead of ending
    // the program with the game in play.
    signal(SIGXFSZ, SIG_IGN);
    installQuitSignals();
    return runProgram(platform);
}
