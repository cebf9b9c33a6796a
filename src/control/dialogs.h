// The small dialogs the commands ask through: the yes/no question and the time limit.
#pragma once

#include <array>

#include "book/value_dialog.h"
#include "control/session.h"

namespace kelpo {

// 1 yes, 0 no (Esc, or a window that cannot be opened: nothing is asked then).
int askYesNo(Session& s, const char* question);
// The time limit of a colour in whole minutes, 1..99; Enter stores it, Esc nothing.
void editTimeLimit(Session& s, int side);
// Polls a dialog's table until it gives a command; 0 when the run is ending meanwhile.
int16_t pollDialog(Session& s, HotZone* table);

// The book's value dialog on the screen: the cut value or a move's score.
class ScreenValueDialog final : public ValueDialog {
  public:
    ScreenValueDialog(Session& s, const ValueButtons& buttons);
    bool open() override;
    void show(std::string_view text) override;
    int nextCommand(const ValueButtons& buttons) override;
    void close() override;

  private:
    Session& s_;
    std::array<HotZone, 5> zones_;
    BlockHandle window_;
};

}  // namespace kelpo
