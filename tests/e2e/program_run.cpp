/*
 * Drives the whole program inside the test process, on a headless backend fed with parsed script
 * events. SetUp makes a fresh directory the current one, startUp builds the backend and then the
 * session on its platform, step feeds events through main loop passes, and finish shuts down. The
 * finished flag, shared by startUp, finish and TearDown, keeps shutdown to one call. Game and
 * configuration helpers come before startUp, so that the program starts from what they wrote.
 */
#include "e2e/program_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "control/configuration.h"
#include "control/main_loop.h"
#include "control/startup.h"
#include "devices/speaker_sounds.h"
#include "platform/headless_script.h"
#include "platform/quit_signal.h"
#include "platform/screenshot.h"
#include "search/endgame_solver.h"

namespace kelpo {

void ProgramRun::SetUp() {
    home = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id plus test name keeps test processes running side by side out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() /
          ("kelpo_e2e_" + std::to_string(getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
}

void ProgramRun::TearDown() {
    // There is no session when a test ended before startUp, and finished is already true after a
    // failed start.
    if (session && !finished) finish();
    session.reset();
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    // Both settings live outside the fixture and would carry over into the next test of this
    // process.
    setTableBlockBudget(-1);
    setQuitSignalled(false);
}

void ProgramRun::copyDataFile(const char* name) {
    std::filesystem::copy_file(std::filesystem::path(KELPO_DATA_DIR) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
}

bool ProgramRun::startUp(const std::string& script) {
    const ScriptParse parsed = parseScript(script);
    // EXPECT, since gtest's ASSERT macros cannot return from a function with a bool result.
    EXPECT_TRUE(parsed.ok()) << parsed.error << " at line " << parsed.errorLine;
    backend = makeHeadlessPlatform(parsed.events);
    backend->ticks.setReadsPerTick(HEADLESS_READS_PER_TICK);
    programSolver().setClockBetweenChildrenOnly(true);  // as the program's headless runs
    session = std::make_unique<Session>(backend->platform());
    if (!kelpo::startUp(*session)) {
        // Keeps TearDown from shutting down a program that never came up.
        finished = true;
        return false;
    }
    return true;
}

bool ProgramRun::start(const std::string& script) {
    if (!startUp(script)) return false;
    runMainLoop(*session);
    return true;
}

void ProgramRun::step(const std::string& script) {
    const ScriptParse parsed = parseScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error << " at line " << parsed.errorLine;
    backend->append(parsed.events);
    // Until the events are used up, and then while the program has a move to make.
    auto programToMove = [&] {
        const GameControl& c = session->control;
        const Position& p = session->current();
        // Mobility is summed over both sides so that a pass does not look like the end of the
        // game: 0 moves for the side to move and 3 for the other still counts as to move.
        return c.screenMode == ScreenMode::Board && !session->holdProgram &&
               session->programPlays(p.sideToMove) &&
               mobilityOf(p, BLACK) + mobilityOf(p, WHITE) != 0;
    };
    while (session->control.screenMode != ScreenMode::None &&
           (backend->eventsLeft() > 0 || programToMove()))
        mainLoopPass(*session);
}

void ProgramRun::finish() {
    if (finished) return;
    finished = true;
    shutDown(*session);
}

// Both corners are included: 484,316 to 498,330 covers 15 by 15 pixels.
int ProgramRun::count(int x1, int y1, int x2, int y2, int c) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel(x, y) == c;
    return n;
}

std::vector<std::pair<int, int>> ProgramRun::tones(size_t from) const {
    std::vector<std::pair<int, int>> t;
    for (size_t i = from; i < backend->speaker.log.size(); ++i)
        t.emplace_back(backend->speaker.log[i].divisor, backend->speaker.log[i].milliseconds);
    return t;
}

bool ProgramRun::tuneAt(size_t at, int n) const {
    // the tune's tones, played into a log of their own
    struct Log final : Speaker {
        void tone(int d, int ms) override { t.emplace_back(d, ms); }
        std::vector<std::pair<int, int>> t;
    } log;
    playTune(&log, n);
    const auto played = tones(at);
    // The size test comes first because std::equal would read past the shorter list; further tones
    // after the tune do not matter.
    return played.size() >= log.t.size() && std::equal(log.t.begin(), log.t.end(), played.begin());
}

bool ProgramRun::tunePlayed(int n) const {
    for (size_t i = 0; i < backend->speaker.log.size(); ++i)
        if (tuneAt(i, n)) return true;
    return false;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ProgramRun::file(const char* name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void playTranscript(GameState& game, const std::string& transcript, int moves) {
    buildAllTables("/nonexistent");
    newGame(game);
    int k = 0;
    for (std::size_t i = 0; i + 1 < transcript.size() && k < moves; i += 2, ++k) {
        Position& p = game.stack[k];
        if (mobilityOf(p, p.sideToMove) == 0) {
            // A pass changes the side in the same stack entry and uses up neither an index nor
            // transcript characters.
            p.sideToMove = uint8_t(opponent(p.sideToMove));
            markLegalMoves(p, p.sideToMove);
        }
        const Square s = parseSquare(transcript.substr(i, 2));
        ASSERT_EQ(playSquare(p, game.stack[k + 1], s), 1) << transcript.substr(i, 2);
        game.moveList[k] = int16_t(s);
    }
    game.currentIndex = int16_t(k);
    // The remaining moves are stored unplayed and unchecked beyond currentIndex: with 30 of 60
    // moves played, reading resumes at character 60 and fills entries 30 to 59.
    for (std::size_t i = 2 * std::size_t(k); i + 1 < transcript.size(); i += 2, ++k)
        game.moveList[k] = int16_t(parseSquare(transcript.substr(i, 2)));
}

void writeGameConfiguration(const GameState& game, const GameControl& control,
                            const ClockTimes& clocks) {
    ASSERT_EQ(writeConfiguration(CONFIG_FILE_NAME, control, game, clocks), 1);
}

void ProgramRun::saveDocsPicture(const char* name) const {
    std::vector<std::string> dirs = {KELPO_PICTURE_DIR};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(d);
    for (const auto& d : dirs)
        EXPECT_TRUE(writeScreenshot(backend->video, d + "/" + name)) << d << "/" << name;
}

}  // namespace kelpo
