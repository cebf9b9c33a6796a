// The book's score dialog answered as a user would, for the commands that write the book.
#pragma once

#include "book/value_dialog.h"

namespace kelpo::cli {

// Answers the score dialog as a user would: steps to the wanted score and confirms, or
// cancels when no score was given.
class TypedScore final : public ValueDialog {
  public:
    explicit TypedScore(const int* wanted) : wanted_(wanted) {}
    bool open() override { return true; }
    void show(int value) override { current_ = value; }
    int nextCommand(const ValueButtons& b) override {
        if (!wanted_) return b.cancel;
        if (current_ < *wanted_) return b.raise;
        if (current_ > *wanted_) return b.lower;
        return b.confirm;
    }
    void close() override {}

  private:
    const int* wanted_;
    int current_ = 0;
};

}  // namespace kelpo::cli
