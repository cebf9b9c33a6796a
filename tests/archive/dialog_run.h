// Test helpers for the dialogs: a short scratch folder, and a headless run of scripted keys
// and clicks that cannot hang when the script ends with a dialog still open.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/name_dialog.h"
#include "platform/headless_platform.h"
#include "screen/input_devices.h"
#include "screen/windows.h"

namespace kelpo::test {

namespace fs = std::filesystem;

// A short folder under /tmp: its path must fit the 35 characters of the edit line.
struct TempDir {
    std::string path;
    TempDir() {
        char t[] = "/tmp/k5dXXXXXX";
        path = mkdtemp(t);
        path += '/';
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path + name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct DialogRun {
    // The headless backend's devices. When the script has ended, Esc keys close the dialog so
    // that a fault cannot hang; the run ends only when a test says so.
    class Machine final : public DevicePlatform {
      public:
        explicit Machine(DialogRun& run) : run_(run) {}
        void pumpEvents() override {
            if (run_.snapshot.empty() && int(run_.backend->eventsLeft()) == run_.snapshotAt)
                run_.snapshot = run_.pixels();
            if (run_.backend->eventsLeft() == 0) {
                ScriptEvent esc;
                esc.code = keys::ESC;
                run_.backend->append({esc});
                ++run_.escapesAdded;
            }
            run_.backend->platform().pumpEvents();
        }
        bool quitting() override { return run_.ending; }

      private:
        DialogRun& run_;
    };

    std::unique_ptr<HeadlessBackend> backend;
    Machine machine{*this};
    Screen s{machine};
    int escapesAdded = 0;
    bool ending = false;  // the script ran out with the dialog still open
    std::vector<std::string> questions;
    int answer = 0;
    int refusals = 0;  // names refused aloud

    explicit DialogRun(const std::string& script, const std::string& shotDir = "") {
        const ScriptParse parsed = parseScript(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        backend = makeHeadlessPlatform(parsed.events, shotDir);
        machine.devices = backend->platform().devices;
        setGraphicsMode(s);
        loadPalette(s, standardPalette);
        mouseReset(s);
        fillRect(s, 0, 0, 639, 479, 6);
    }

    NameDialogSetup setup(const NameSources& sources = {}) {
        NameDialogSetup st;
        st.sources = sources;
        st.askYesNo = [this](Screen&, const char* q) {
            questions.push_back(q);
            return answer;
        };
        st.refused = [this] { ++refusals; };
        return st;
    }

    // Runs the dialog on a buffer holding `initial`; returns the result, the text in `out`.
    int choose(NameKind kind, const std::string& initial, std::string& out,
               const NameSources& sources = {}) {
        std::array<char, 52> buffer{};
        std::copy(initial.begin(), initial.end(), buffer.begin());
        const int r = chooseName(s, buffer, kind, setup(sources));
        out = buffer.data();
        return r;
    }
    int pixel(int x, int y) const { return backend->video.at(x, y); }
    std::vector<uint8_t> pixels() const {
        const uint8_t* p = backend->video.pixels();
        return {p, p + SCREEN_WIDTH * SCREEN_HEIGHT};
    }
    // Pixels of a colour in a rectangle of the snapshot, or of the screen before one is taken.
    int count(int x1, int y1, int x2, int y2, int colour) const {
        const std::vector<uint8_t> px = snapshot.empty() ? pixels() : snapshot;
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += px[std::size_t(y * SCREEN_WIDTH + x)] == colour;
        return n;
    }
    // The screen as it was when `left` events of the script were still to come.
    int snapshotAt = -1;
    std::vector<uint8_t> snapshot;
};

}  // namespace kelpo::test
