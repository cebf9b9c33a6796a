// The browser's drawing on the database screen: the list area, the game loaded and the games
// listed below it, the result picture, the game totals and the statistics boxes.
#pragma once

#include "archive/game_database.h"
#include "screen/screen.h"

namespace kelpo {

class DatabaseScreenView final : public DatabaseView {
  public:
    explicit DatabaseScreenView(Screen& s) : screen_(s) {}
    void showGameTotal(int n) override;
    void clearList() override;
    void showResultPicture(int number) override;
    void drawCurrentGame(const GameLine& line) override;
    void drawListLine(int line, const GameLine& game) override;
    void showStatistics(const DatabaseStats& stats) override;

  private:
    Screen& screen_;
};

}  // namespace kelpo
