/*
 * Lets the user type a name or pick one from a list that follows the typing, and tests file names
 * before accepting them. chooseName makes one NameDialog, whose run repeats the same steps: refill
 * the list if the text changed, redraw, wait for one event, let handle act on it. These steps
 * share members: text_ and cursor_ are the edit line, top_ and row_ the selection, textChanged_
 * and listChanged_ mark what is out of date, and result_ ends the loop. For the file kinds, accept
 * relies on the file tests at the end.
 */
#include "archive/name_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/ascii_case.h"
#include "base/command_codes.h"
#include "base/file_read.h"
#include "base/fixed_text.h"

#include "platform/quit_signal.h"
#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/input_devices.h"
#include "screen/screen_mode.h"
#include "screen/text_pool.h"
#include "screen/windows.h"
#include "screen/yes_no_dialog.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

constexpr int LIST_ROWS = 32;
constexpr int16_t TOP = 30, BOTTOM = 416;
constexpr int BLINK_TICKS = 4;
constexpr int PREVIEW_LINES = 22;
constexpr int PREVIEW_COLUMNS = 40;
constexpr std::size_t PREVIEW_BYTES = 16384;  // far more than 22 lines of a game file
constexpr int32_t LIST_PARAGRAPHS = NAME_LIST_BYTES / 16;

// The button column, top to bottom, in the order of the stored table.
constexpr std::array<std::array<int16_t, 2>, 8> BUTTON_ROWS = {
    {{48, 67}, {78, 97}, {108, 127}, {138, 157}, {168, 187}, {198, 217}, {258, 277}, {318, 337}}};
// Zones 0 to 7 are the buttons, 8 to 39 the list rows and 40 the edit line. placeZones writes
// coordinates by these numbers, so they must keep to the order of fileDialogZones.
constexpr int FIRST_ROW_ZONE = 8;
constexpr int EDIT_LINE_ZONE = FIRST_ROW_ZONE + LIST_ROWS;

// A value outside the enum drops out of the switch and gets the WhiteName prompt, whereas
// nameKindInfo gives it the LoadFile row.
Text promptOf(NameKind kind) {
    switch (kind) {
        case NameKind::LoadFile:
            return Text::PromptLoadFile;
        case NameKind::SaveFile:
            return Text::PromptSaveFile;
        case NameKind::SavePicture:
            return Text::PromptSavePicture;
        case NameKind::OpeningName:
            return Text::PromptOpening;
        case NameKind::GameNotes:
            return Text::PromptNotes;
        case NameKind::BlackName:
            return Text::PromptBlackName;
        case NameKind::WhiteName:
            break;
    }
    return Text::PromptWhiteName;
}

bool endsWithPcx(std::string_view name) {
    return name.size() >= 4 && equalNoCase(name.substr(name.size() - 4), ".pcx");
}

// A file or folder someone marked read-only: no write bit for anybody. Checked on the bits
// because a program run with every right would otherwise write over what the user protected.
bool markedReadOnly(const fs::path& p) {
    std::error_code ec;
    const fs::perms bits = fs::status(p, ec).permissions();
    // When the bits cannot be read the answer is "read-only", so a doubtful case refuses the
    // write.
    if (ec) return true;
    return (bits & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
           fs::perms::none;
}

// Whether a new file can be made in the folder: a probe is created and removed at once.
bool folderTakesFiles(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || markedReadOnly(dir)) return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path probe = dir / (".K5probe" + std::to_string(attempt));
        // Mode "wx" makes fopen fail if the name exists, so the probe cannot empty a file already
        // there. A failure with no such file present means the folder refuses new ones.
        std::FILE* f = std::fopen(probe.c_str(), "wx");
        if (!f) {
            if (fs::exists(probe, ec)) continue;  // someone else's: try another name
            return false;
        }
        std::fclose(f);
        fs::remove(probe, ec);
        return true;
    }
    return false;
}

// Good for one run: result_ stays set afterwards, so a second run would skip its loop. info_
// refers to the static table of kinds and setup_ to the caller's object, which must outlive the
// dialog.
class NameDialog {
  public:
    NameDialog(Screen& s, NameKind kind, const NameDialogSetup& setup)
        : s_(s), kind_(kind), info_(nameKindInfo(kind)), setup_(setup) {
        x1_ = info_.left;
        // The width follows the longest text at 8 pixels a character, with 40 more for margins and
        // buttons. LoadFile, with left 280 and longest 35, ends at 280 + 280 + 40 = 600.
        x2_ = int16_t(x1_ + 8 * info_.longest + 40);
    }

    int run(std::span<char> buffer);

  private:
    // Must differ from 0 and 1, the two results run returns, because run loops as long as result_
    // equals it.
    enum { Going = -1 };

    void placeZones();
    void rebuild();
    void drawCount();
    void drawRows();
    void drawPreview();
    void drawEditLine();
    void drawCursorCell(bool swapped);
    Command waitForEvent(int16_t& key);
    void handle(Command command, int16_t key);
    void confirm();
    bool accept(bool listed);
    // For a picture: true when the name ends in ".PCX", given to a bare name first.
    bool pictureName();
    void setText(std::string text) {
        text_ = std::move(text);
        cursor_ = int(text_.size());
        textChanged_ = true;
    }
    // Index into the whole list. On an empty list it is 0 and names no entry, so drawPreview and
    // confirm look at the count first.
    int selectedIndex() const { return top_ + row_; }
    // The folder part of the line, "games/" for "games/ab"; names that are not files have none,
    // even with a slash in them. The view points into text_ and is stale after an edit.
    std::string_view fixedPart() const {
        return isFileKind(kind_) ? directoryPart(text_) : std::string_view();
    }

    Screen& s_;
    NameKind kind_;
    const NameKindInfo& info_;
    const NameDialogSetup& setup_;
    int16_t x1_, x2_;
    bool preview_ = false;

    // An own copy of the table, since placeZones moves the zones to fit this kind's window.
    // Whatever else the table sets in a zone stays as it was.
    std::array<HotZone, FILE_DIALOG_ROWS + 1> zones_ = fileDialogZones;
    NameList list_;
    std::string text_;
    int cursor_ = 0;
    int top_ = 0, row_ = 0;
    bool textChanged_ = true, listChanged_ = true;
    int result_ = Going;
};

void NameDialog::placeZones() {
    for (int b = 0; b < 8; ++b) {
        HotZone& z = zones_[b];
        z.x1 = int16_t(x2_ - 18);
        z.x2 = int16_t(x2_ - 4);
        z.y1 = BUTTON_ROWS[b][0];
        z.y2 = BUTTON_ROWS[b][1];
    }
    // Rows stand 11 pixels apart: row 0 covers y 34 to 44 and row 31 covers 375 to 385, above the
    // edit line at 401. They stop at x2_ - 22, clear of the buttons, which begin at x2_ - 18.
    for (int k = 0; k < LIST_ROWS; ++k) {
        HotZone& z = zones_[FIRST_ROW_ZONE + k];
        z.x1 = int16_t(x1_ + 6);
        z.x2 = int16_t(x2_ - 22);
        z.y1 = int16_t(34 + 11 * k);
        z.y2 = int16_t(44 + 11 * k);
    }
    HotZone& edit = zones_[EDIT_LINE_ZONE];
    edit.x1 = int16_t(x1_ + 6);
    edit.x2 = int16_t(x2_ - 22);
    edit.y1 = 401;
    edit.y2 = 412;
}

void NameDialog::rebuild() {
    buildNameList(list_, kind_, text_, setup_.sources);
    // The old selection may lie past the end of the new list, so it goes back to the first entry.
    top_ = row_ = 0;
    drawCount();
    listChanged_ = true;
}

void NameDialog::drawCount() {
    char count[16];
    std::snprintf(count, sizeof count, "%d", list_.count());
    drawText(s_, count, int16_t(x2_ - 28), 397, 2, 0, int16_t(28 * 16 + 7));
}

void NameDialog::drawRows() {
    const int16_t field = int16_t(8 * list_.entrySize() * 16 + 3);
    std::string row;
    // All 32 rows are drawn, blank ones past the last entry, so that a shorter list leaves nothing
    // of the longer one on the screen.
    for (int k = 0; k < LIST_ROWS; ++k) {
        const int i = top_ + k;
        row.assign(i < list_.count() ? list_.entry(i) : std::string_view());
        drawText(s_, row.c_str(), int16_t(x1_ + 10), int16_t(43 + 11 * k), 0, k == row_ ? 15 : 0,
                 field);
    }
}

// Called on every pass of run's loop and reads the file anew each time, so the pane follows the
// selection without a flag of its own. Entries are bare names, hence the typed folder is put in
// front.
void NameDialog::drawPreview() {
    if (!preview_) return;
    fillRect(s_, 18, 18, 262, 262, 8);
    if (list_.count() == 0) return;  // nothing selected: an empty pane rather than a stale one
    std::string path(directoryPart(text_));
    path += list_.trimmed(selectedIndex());
    std::vector<uint8_t> start;
    std::uint64_t size = 0;
    if (!readFileStart(path, start, PREVIEW_BYTES, size)) return;
    const std::string bytes(start.begin(), start.end());

    std::size_t at = 0;
    for (int line = 0; line < PREVIEW_LINES && at < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a line end takes the rest of the bytes; at then becomes size + 1,
        // which ends the loop.
        if (end == std::string::npos) end = bytes.size();
        std::string_view raw(bytes.data() + at, end - at);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        at = end + 1;
        std::string shown;
        for (std::size_t i = 0; i < raw.size() && i < std::size_t(PREVIEW_COLUMNS); ++i) {
            // Made unsigned so that bytes above 127 do not compare as negative. Those and the
            // control characters, tabs included, are shown as code 0xF9.
            const uint8_t c = uint8_t(raw[i]);
            shown += (c > 127 || c < 32) ? char(0xF9) : char(c);
        }
        drawText(s_, shown.c_str(), 18, int16_t(25 + 11 * line), 0, 15, int16_t(244 * 16 + 8));
    }
}

void NameDialog::drawEditLine() {
    hideMouse(s_);
    // Every cell the line can hold is drawn, with blanks behind the text, so a deleted character
    // disappears.
    for (int i = 0; i < info_.longest; ++i) {
        const char cell[2] = {i < int(text_.size()) ? text_[std::size_t(i)] : ' ', 0};
        drawText(s_, cell, int16_t(x1_ + 10 + 8 * i), 410, 0, 0, int16_t(8 * 16 + 3));
    }
    drawCursorCell(false);
    showMouse(s_);
}

void NameDialog::drawCursorCell(bool swapped) {
    // The cursor may stand just behind the text, where the cell is a blank. On a full line of 35
    // that cell starts at x1_ + 290, still inside the edit zone, which ends at x1_ + 298.
    const char cell[2] = {cursor_ < int(text_.size()) ? text_[std::size_t(cursor_)] : ' ', 0};
    drawText(s_, cell, int16_t(x1_ + 10 + 8 * cursor_), 410, 0, swapped ? 3 : 0,
             int16_t(8 * 16 + (swapped ? 0 : 3)));
}

// The next command, or None with the key when a key without a zone came.
Command NameDialog::waitForEvent(int16_t& key) {
    Ticks* ticks = s_.platform.ticks();
    bool swapped = false;
    int32_t last = ticks ? ticks->now() : 0;
    for (;;) {
        if (quitting(s_) || quitSignalled()) {
            // Emptied first because handle takes a cancel on a filled line as a wish to clear it;
            // only on an empty line does the cancel end the dialog.
            text_.clear();
            return Command::FileCancel;
        }
        if (setup_.idle) setup_.idle();
        const PolledInput in = pollInput(s_, zones_.data(), ScreenMode::Board, 0, 0);
        if (in.command != Command::None) {
            key = 0;
            return in.command;
        }
        if (in.source == InputSource::Key && in.key >= 8) {  // 2, 3 and 4 are modifiers held alone
            key = in.key;
            return Command::None;
        }
        // Without a tick source now equals last and the cursor does not blink. A clock that has
        // gone back restarts the interval instead of holding the blink until it catches up.
        const int32_t now = ticks ? ticks->now() : last;
        if (now - last >= BLINK_TICKS || now < last) {
            last = now;
            swapped = !swapped;
            drawCursorCell(swapped);
        }
    }
}

// Changes the selection or the text and leaves the redrawing to run through the two flags. Plain
// keys arrive with Command::None and reach the editing code at the end. In a list with entries,
// top_ + row_ must stay below count.
void NameDialog::handle(Command command, int16_t key) {
    const int count = list_.count();
    switch (command) {
        case Command::FileFirst:
            if (top_ != 0 || row_ != 0) {
                top_ = row_ = 0;
                listChanged_ = true;
            }
            return;
        case Command::FilePageUp:
            if (top_ > 0) {
                // Goes back 30 entries and keeps row_, while page down goes on 32 and selects the
                // top row: from 0 down to 32, then up to 2.
                top_ = std::max(0, top_ - 30);
                listChanged_ = true;
            }
            return;
        case Command::FileUp:
            if (row_ > 0)
                --row_;
            else if (top_ > 0)
                --top_;
            else
                return;
            listChanged_ = true;
            return;
        case Command::FileDown:
            if (row_ < LIST_ROWS - 1 && selectedIndex() + 1 < count)
                ++row_;
            else if (row_ == LIST_ROWS - 1 && top_ + LIST_ROWS < count)
                ++top_;
            else
                return;
            listChanged_ = true;
            return;
        case Command::FilePageDown:
            // Moves only if an entry lies below the last row, so the new top row is filled. With
            // 40 entries top_ goes from 0 to 32, and a second page down does nothing.
            if (top_ + LIST_ROWS < count) {
                top_ += LIST_ROWS;
                row_ = 0;
                listChanged_ = true;
            }
            return;
        case Command::FileLast:
            // With 40 entries top_ becomes 8 and row_ 31, which is index 39. A list that fits the
            // rows has not scrolled, so top_ is already 0; an empty one gives row 0.
            if (count > LIST_ROWS) {
                top_ = count - LIST_ROWS;
                row_ = LIST_ROWS - 1;
            } else {
                row_ = std::max(count - 1, 0);
            }
            listChanged_ = true;
            return;
        case Command::FileConfirm:
            confirm();
            return;
        case Command::FileCancel:
            if (!text_.empty())
                setText("");
            else
                result_ = 0;
            return;
        default:
            break;
    }
    if (inRun(command, Command::FileLine, LIST_ROWS)) {
        if (count == 0) return;  // a click on an empty list picks nothing
        const int k = command - Command::FileLine;
        // A click on the row already selected counts as a confirm; on another row it only selects.
        if (k == row_) {
            confirm();
        } else {
            // A click below the last entry takes the last one: with 5 entries, row 20 becomes row
            // 4.
            row_ = std::min(k, count - 1 - top_);
            listChanged_ = true;
        }
        return;
    }
    if (command != Command::None) return;

    const int length = int(text_.size());
    // Cursor moves set no flag: run redraws the edit line on every pass, and the list depends on
    // the text alone.
    if (key == keys::LEFT) {
        if (cursor_ > 0) --cursor_;
    } else if (key == keys::RIGHT) {
        if (cursor_ < length) ++cursor_;
    } else if (key == keys::BACKSPACE) {
        if (cursor_ > 0) {
            text_.erase(std::size_t(--cursor_), 1);
            textChanged_ = true;
        }
    } else if (key == keys::DEL) {
        if (cursor_ < length) {
            text_.erase(std::size_t(cursor_), 1);
            textChanged_ = true;
        }
    } else if (key >= 32 && key <= 255 && key != 127 && length < info_.longest) {
        char c = char(key);
        if (c == '\\' && isFileKind(kind_)) c = PATH_SEPARATOR;  // the platform's separator
        // text_ must stay within info_.longest. The length test above sees to it here, as do the
        // cut in run and the checks in confirm and pictureName.
        text_.insert(std::size_t(cursor_++), 1, c);
        textChanged_ = true;
    }
}

// While entries are listed, only the selected one can be accepted, once the line spells it, letter
// case aside; with an empty list, accept judges the typed text. With "games/ga" typed and
// "game.txt" selected, the first confirm writes "games/game.txt" into the line. A picked folder
// such as "old/" becomes part of the fixed text, so the next list shows its content.
void NameDialog::confirm() {
    const std::string_view fixed = fixedPart();
    if (list_.count() > 0) {
        const std::string_view entry = list_.trimmed(selectedIndex());
        const std::string_view typed = std::string_view(text_).substr(fixed.size());
        if (!equalNoCase(typed, entry)) {
            // The first confirm copies the pick into the line; the next one accepts it.
            if (fixed.size() + entry.size() <= std::size_t(info_.longest))
                setText(std::string(fixed) + std::string(entry));
            return;
        }
        if (accept(true)) result_ = 1;
        return;
    }
    if (accept(false)) result_ = 1;
}

bool NameDialog::pictureName() {
    // A bare name is taken as a picture; any other extension is refused aloud.
    const std::string_view name = std::string_view(text_).substr(directoryPart(text_).size());
    // "shot" becomes "shot.PCX" if the line, folder included, has 4 characters left. The longer
    // name stays in the line even if the user then declines to overwrite.
    if (!name.empty() && name.find('.') == std::string_view::npos &&
        text_.size() + 4 <= std::size_t(info_.longest))
        setText(text_ + ".PCX");
    if (endsWithPcx(text_)) return true;
    if (setup_.refused) setup_.refused();
    return false;
}

// The picture ending is settled first, so the question and the write test see the final name.
// Kinds that are not files accept any text, even an empty one.
bool NameDialog::accept(bool listed) {
    switch (kind_) {
        case NameKind::LoadFile:
            return canReadFile(text_);
        case NameKind::SavePicture:
            if (!pictureName()) return false;
            [[fallthrough]];
        case NameKind::SaveFile:
            // A file the list did not show (its pattern missed it, or it is hidden) is asked
            // about all the same: nothing is written over without the question.
            if (listed || fileExists(text_)) {
                const char* question = poolText(Text::AskOverwrite);
                const int yes =
                    setup_.askYesNo ? setup_.askYesNo(s_, question) : askYesNo(s_, question);
                if (yes == 0) return false;
            }
            // A folder that takes no file (a full disk, no right to write) is said aloud: the
            // dialog stays for another name.
            if (canReplaceFile(text_)) return true;
            if (setup_.refused) setup_.refused();
            return false;
        default:
            return true;
    }
}

int NameDialog::run(std::span<char> buffer) {
    // The buffer need not hold a terminator: the search also stops at its end.
    std::size_t n = 0;
    while (n < buffer.size() && buffer[n] != 0) ++n;
    std::string initial(buffer.data(), std::min(n, std::size_t(info_.longest)));
    if (isFileKind(kind_)) std::replace(initial.begin(), initial.end(), '\\', PATH_SEPARATOR);

    auto clearBuffer = [&] {
        if (!buffer.empty()) buffer[0] = 0;
    };
    // Both reservations come before any window opens, so a failure leaves the screen alone.
    // listMemory, 40960 / 16 = 2560 paragraphs, is merely held here; the entries live in the block
    // list_ allocates.
    BlockHandle listMemory = reserveBlockMemory(LIST_PARAGRAPHS);
    if (!listMemory || !list_.allocate()) {
        clearBuffer();
        return 0;
    }
    WindowGuard window(s_, openSplitWindow(s_, x1_, TOP, x2_, BOTTOM, 15, 7, 3, 8));
    if (!window) return 0;
    // The dialog works without the preview if this window fails to open. Its right edge, 270, lies
    // left of the LoadFile dialog at 280. As the later of the two guards it is destroyed first.
    WindowGuard previewWindow(s_, kind_ == NameKind::LoadFile
                                      ? openWindow(s_, 10, 10, 270, 270, 15, 7, 8, 5)
                                      : BlockHandle());
    preview_ = bool(previewWindow);

    placeZones();
    drawText(s_, poolText(promptOf(kind_)), int16_t(x1_ + 10), 397, 0, 0, -1);
    setText(initial);

    while (result_ == Going) {
        // The text is looked at before the list because rebuild raises listChanged_; the new rows
        // are then drawn in the same pass.
        if (textChanged_) {
            textChanged_ = false;
            rebuild();
        }
        if (listChanged_) {
            listChanged_ = false;
            drawRows();
        }
        drawPreview();
        drawEditLine();
        int16_t key = 0;
        const Command command = waitForEvent(key);
        handle(command, key);
    }

    if (result_ == 0) text_.clear();
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    // The qualified name is needed, as the member setText hides the free function of that name.
    kelpo::setText(buffer, text_);
    return result_;
}

}  // namespace

// True for a folder as well as a file; an error while looking counts as absent.
bool fileExists(std::string_view name) {
    std::error_code ec;
    return !name.empty() && fs::exists(fs::path(std::string(name)), ec);
}

bool canReadFile(std::string_view name) {
    if (name.empty()) return false;
    // Only a regular file: a folder opens but gives nothing, a pipe would never end.
    std::FILE* f = openRegularFile(std::string(name), false);
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool canReplaceFile(std::string_view name) {
    // A name ending in the separator names a folder, not a file to write.
    if (name.empty() || name.back() == PATH_SEPARATOR) return false;
    fs::path target{std::string(name)};
    std::error_code ec;
    // A link is written through: what counts is the file it names and that file's folder.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) return false;
        target = resolved;
    }
    // An existing target must be a regular file with some write bit. A new name has nothing to
    // check here and depends on its folder alone.
    if (fs::exists(target, ec)) {
        if (!fs::is_regular_file(target, ec) || markedReadOnly(target)) return false;
    }
    fs::path dir = target.parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    return folderTakesFiles(dir);
}

int chooseName(Screen& s, std::span<char> text, NameKind kind, const NameDialogSetup& setup) {
    NameDialog dialog(s, kind, setup);
    return dialog.run(text);
}

}  // namespace kelpo
