// The name dialog under arbitrary keys and clicks: every kind, over a folder of files and
// subfolders, the opening names and a database. Whatever comes, the dialog ends, the screen
// comes back, the text fits its buffer and no file is created or changed.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/game_database.h"
#include "archive/name_dialog.h"
#include "platform/headless_platform.h"
#include "screen/input_devices.h"
#include "screen/windows.h"

namespace {

using namespace kelpo;

// Turns the input into a script of keys and clicks, plays it into one name dialog on a headless
// screen, and checks the result, the text, the pixels, the block memory and the folder afterwards.
// The first byte picks the kind of name, the second the starting text and the yes/no answer, the
// rest the events. The temporary folder is built on first use and shared by all inputs, so its
// entry count must stay the same from one input to the next.
char folderPath[32];

const std::string& folder() {
    static const std::string path = [] {
        char t[] = "/tmp/k5fdXXXXXX";
        std::string p = mkdtemp(t);
        p += '/';
        for (const char* name : {"a.txt", "ab.pcx", "B.PCX", "partita.txt", "x y.txt"})
            std::ofstream(p + name) << "Note.\r\nNero.\r\nBianco.\r\n| X | O |\r\n";
        std::filesystem::create_directory(p + "sub");
        std::ofstream(p + "sub/inner.txt") << "x";
        // Each line holds the moves padded to 60 columns, then the name: 4 characters and 56
        // spaces here.
        std::ofstream(p + "K5APRE.Dat") << "f5d6" << std::string(56, ' ') << "Tigre\n"
                                        << "f5f6" << std::string(56, ' ') << "Parallela\n";
        std::vector<uint8_t> db(DB_GAME_OFFSET, 0);
        db[2] = 2;
        std::memcpy(&db[DB_PLAYER_OFFSET], "Rossi", 5);
        // Player names start 20 bytes apart, and the zeros already in the buffer end them.
        std::memcpy(&db[DB_PLAYER_OFFSET + 20], "Bianchi", 7);
        std::memcpy(&db[DB_TOURNAMENT_OFFSET], "Coppa", 5);
        std::ofstream(p + "K5THOR.DBA", std::ios::binary)
            .write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.size()));
        std::snprintf(folderPath, sizeof folderPath, "%s", p.c_str());
        // The handler uses the plain array because the static string, whose construction finishes
        // after this registration, is destroyed before the handler runs.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folderPath, ec);
        });
        return p;
    }();
    return path;
}

std::size_t entries() {
    std::size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder());
         it != std::filesystem::recursive_directory_iterator(); ++it)
        ++n;
    return n;
}

constexpr int KEYS[] = {13, 27, 8, 327, 328, 329, 331, 333, 335, 336, 337, 339, '\\', '/', '.'};
constexpr NameKind KINDS[] = {NameKind::LoadFile,    NameKind::SaveFile,  NameKind::SavePicture,
                              NameKind::OpeningName, NameKind::GameNotes, NameKind::BlackName,
                              NameKind::WhiteName};

// The headless backend's devices; once the input is used up, Esc keys close the dialog, and
// the run never quits on its own.
class Run final : public DevicePlatform {
  public:
    void pumpEvents() override {
        // One Esc is added each time the script runs dry, and the ninth aborts, so a dialog that
        // will not close fails instead of hanging.
        if (backend->eventsLeft() == 0) {
            ScriptEvent esc;
            esc.code = 27;
            backend->append({esc});
            if (++added > 8) std::abort();  // two clear the line and cancel
        }
        backend->platform().pumpEvents();
    }
    std::unique_ptr<HeadlessBackend> backend;
    int added = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const std::size_t before = entries();
    const NameKind kind = KINDS[data[0] % 7];
    // Bit 0 starts the text in the folder and bit 1 is the answer to questions: 3 means both, with
    // yes.
    const bool inFolder = data[1] & 1;
    const int answer = (data[1] >> 1) & 1;

    std::vector<ScriptEvent> events;
    for (std::size_t i = 2; i < size && events.size() < 400; ++i) {
        ScriptEvent e;
        const uint8_t b = data[i];
        if (b < 0x20) {
            // The 15 keys wrap around, so byte 16 gives index 1, which is Esc.
            e.code = KEYS[b % (sizeof KEYS / sizeof KEYS[0])];
        } else if (b < 0x30 && i + 2 < size) {
            // A click takes three bytes: 0x25, 100, 200 lands at x 370, y 230. With fewer than two
            // bytes left, the byte is a plain key code instead.
            e.kind = ScriptEvent::Kind::Click;
            e.x = 270 + data[i + 1] % 350;
            e.y = 30 + data[i + 2] % 390;
            i += 2;
        } else {
            e.code = b;
        }
        events.push_back(e);
    }
    Run run;
    run.backend = makeHeadlessPlatform(events);
    run.devices = run.backend->platform().devices;
    Screen s{run};
    setGraphicsMode(s);
    mouseReset(s);
    fillRect(s, 0, 0, 639, 479, 6);
    // Copied after the fill and before the dialog opens, as this is the picture the dialog must
    // put back.
    const std::vector<uint8_t> screen(run.backend->video.pixels(),
                                      run.backend->video.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT);

    NameDialogSetup setup;
    setup.sources = {folder() + "K5APRE.Dat", folder() + "K5THOR.DBA"};
    setup.askYesNo = [answer](Screen&, const char*) { return answer; };
    std::array<char, 40> text{};
    // The path is 16 characters long, so the zeroed array still ends it.
    if (inFolder) std::memcpy(text.data(), folder().c_str(), folder().size());
    const int result = chooseName(s, text, kind, setup);
    if (result != 0 && result != 1) std::abort();
    if (text.back() != 0) std::abort();
    // The kind's own length limit is checked only for an accepted name; the terminator is checked
    // after a cancel too.
    if (result == 1 && std::strlen(text.data()) > std::size_t(nameKindInfo(kind).longest))
        std::abort();
    if (std::memcmp(screen.data(), run.backend->video.pixels(), screen.size()) != 0) std::abort();
    if (blockMemoryInUse() != 0) std::abort();
    if (entries() != before) std::abort();  // the dialog only looks
    return 0;
}
