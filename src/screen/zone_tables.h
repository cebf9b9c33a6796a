// The hot-zone tables of the program: the main table of every screen and the dialogs' own.
#pragma once

#include <array>

#include "base/command_codes.h"
#include "screen/hot_zones.h"
#include "screen/screen_mode.h"

namespace kelpo {

constexpr int MAIN_ZONE_ROWS = 301;

// One table for all screens, in the order that settles shared keys (the later row wins);
// writable because the drawn looks and latched styles change as the program runs.
extern std::array<HotZone, MAIN_ZONE_ROWS + 1> mainZones;

// The dialogs' tables as stored; each dialog copies one for every call, so it starts undrawn.
extern const std::array<HotZone, 10> rs232Zones;
extern const std::array<HotZone, 5> scoreZones;
extern const std::array<HotZone, 5> cutValueZones;
extern const std::array<HotZone, 5> timeLimitZones;
extern const std::array<HotZone, 6> yesNoZones;
extern const std::array<HotZone, 4> helpPageZones;
constexpr int FILE_DIALOG_ROWS = 41;
// The file dialog places the rows when it opens; until then they have no rectangle.
extern const std::array<HotZone, FILE_DIALOG_ROWS + 1> fileDialogZones;

// The yes/no keys follow the labels of the language in use: the first byte of each label for
// its button and that byte + 32 for the lower-case key.
void setYesNoKeys(HotZone* table, const char* yesLabel, const char* noLabel);

}  // namespace kelpo
