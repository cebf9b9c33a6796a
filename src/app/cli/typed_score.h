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
    ValueStep nextStep() override {
        if (!wanted_) return ValueStep::Cancel;
        if (current_ < *wanted_) return ValueStep::Raise;
        if (current_ > *wanted_) return ValueStep::Lower;
        return ValueStep::Confirm;
    }
    void close() override {}

  private:
    const int* wanted_;
    int current_ = 0;
};

}  // namespace kelpo::cli
