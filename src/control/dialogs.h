// The book's value dialog on the screen, and the poll every dialog of the program waits in.
#pragma once

#include <array>
#include <cstdint>

#include "archive/name_dialog.h"
#include "book/value_dialog.h"
#include "control/session.h"

namespace kelpo {

// Polls a dialog's table until it gives a command; None when the run is ending meanwhile.
Command pollDialog(Session& s, HotZone* table);

// The name dialog as the program runs it.
NameDialogSetup programDialogSetup(Session& s);

enum class BookValue : uint8_t { CutValue, MoveScore };

// The book's value dialog on the screen: the cut value or a move's score. Its buttons give
// their steps; a run that ends inside it cancels.
class ScreenValueDialog final : public ValueDialog {
  public:
    ScreenValueDialog(Session& s, BookValue value);
    bool open() override;
    void show(int value) override;
    ValueStep nextStep() override;
    void close() override;

  private:
    Session& s_;
    BookValue value_;
    std::array<HotZone, 5> zones_;
    BlockHandle window_;
};

}  // namespace kelpo
