// The command codes: every user action reaches the program as one of these 16-bit codes, from
// a row of a hot-zone table or a key. The main table's codes lie below 5000, the dialogs' own
// from 7000 (yes/no, clock limit, serial link, book values, help pages) and 8000 (file dialog).
// A run of rows shares one name, the first code: `Command::BoardSquare + sq`, and a handler
// finds the row again with `c - Command::BoardSquare`.
#pragma once

#include <cstdint>

namespace kelpo {

enum class Command : int16_t {
    None = 0,  // nothing happened, or a blank row

    // Handled inside the input loop: menu pages, the board cursor, typed coordinates.
    ShiftHeld = 1002,  // a modifier held alone shows its page until released
    CtrlHeld = 1003,
    AltHeld = 1004,
    PagePlain = 1011,  // the page buttons keep their page
    PageShift = 1012,
    PageCtrl = 1013,
    PageAlt = 1014,
    CursorUp = 1021,
    CursorLeft = 1022,
    CursorDown = 1023,
    CursorRight = 1024,
    TypedKey = 1000,  // + the character: '1'..'8' a row, 'A'..'H' a column

    // Dispatched by the main loop.
    Exit = 2001,
    ToStart = 2011,
    TakeBack = 2012,
    Forward = 2013,
    ToEnd = 2014,
    StripStart = 2051,  // the analysed game's strip
    StripBack = 2052,
    StripForward = 2053,
    StripEnd = 2054,
    StripBoard = 2060,  // + 0..19, the twenty small boards
    Help = 2100,
    NewGame = 2110,
    LegalMoves = 2120,
    BookMoves = 2130,
    Analyse = 2140,  // + the analysis mode 1..6
    BestValue = 2141,
    AllValues = 2142,
    WinLossDraw = 2143,
    AllWinLossDraw = 2144,
    BestEndgame = 2145,
    AllEndgames = 2146,
    GameAnalysisWinLossDraw = 2153,
    GameAnalysisEndgame = 2155,
    ShowReplies = 2160,
    GameMode = 2200,  // + the game mode
    HumanHuman = 2203,
    ProgramHuman = 2206,
    HumanProgram = 2209,
    ProgramProgram = 2212,
    NextLevel = 2220,
    ForcedPass = 2225,
    SerialLink = 2231,
    SerialParameters = 2233,
    BlackTimeLimit = 2241,
    WhiteTimeLimit = 2242,
    StartStopClock = 2243,
    Sound = 2250,
    Level = 2600,  // + the level: 0 and 6..15
    CreateRecord = 2310,
    RunRecord = 2311,
    CreateSetUp = 2320,
    UseSetUp = 2321,
    LoadFile = 2330,
    OutputType = 2340,
    SavePicture = 2350,
    SaveListing = 2360,
    ParkGame = 2371,
    RetrieveGame = 2372,
    ParkingSlot = 2373,  // + the slot 0..5
    OpeningByName = 2381,
    Notes = 2382,
    BlackName = 2383,
    WhiteName = 2384,
    BackToBoard = 2410,
    AnalysisScreen = 2430,
    NextOrientation = 2440,
    Orientation = 2440,  // + the orientation 1..4: "Sud", "Est", "Nord", "Ovest"
    RotateDatabaseStrip = 2445,
    RotateAnalysisStrip = 2446,
    RandomPlay = 2450,
    CutValue = 2455,
    AddToBook = 2460,
    DeleteBranch = 2465,
    CompactBook = 2470,
    AutoSave = 2480,
    Language = 2490,

    // The database screen: code - DatabaseRequest is the browser's request.
    DatabaseRequest = 3000,
    DatabaseScreen = 3001,
    DatabaseFirst = 3002,
    DatabasePageUp = 3003,
    DatabaseUp = 3004,
    DatabaseDown = 3005,
    DatabasePageDown = 3006,
    DatabaseLast = 3007,
    OpeningFilter = 3010,
    BlackFilter = 3011,
    WhiteFilter = 3012,
    DatabaseLine = 3021,  // + 0..15, the list lines
    DatabaseBack = 3052,
    DatabaseForward = 3053,
    DatabaseBoard = 3060,  // + 0..9, the ten small boards

    // The game screens.
    BoardSquare = 4000,   // + the view cell 0..63
    ScreenAction = 4100,  // + the screen mode: Enter on that screen
    PlayMove = 4101,
    RecordEnter = 4102,
    CycleSquare = 4104,
    SetEmpty = 4110,
    SetBlack = 4111,
    SetWhite = 4112,
    ClearNumber = 4132,
    RecordDigit = 4148,  // + the digit 0..9

    // Dialogs.
    Yes = 7031,
    No = 7032,
    TimeUp = 7041,
    TimeDown = 7042,
    TimeConfirm = 7043,
    TimeCancel = 7047,
    SerialPort = 7060,  // + the port 1..2
    Com1 = 7061,
    Com2 = 7062,
    Baud300 = 7063,
    Baud600 = 7064,
    Baud1200 = 7065,
    Baud2400 = 7066,
    Baud4800 = 7067,
    SerialConfirm = 7068,
    SerialCancel = 7069,
    ScoreUp = 7201,
    ScoreDown = 7202,
    ScoreConfirm = 7203,
    ScoreCancel = 7204,
    CutValueUp = 7221,
    CutValueDown = 7222,
    CutValueConfirm = 7223,
    CutValueCancel = 7224,
    HelpPageUp = 7301,
    HelpPageDown = 7302,
    HelpClose = 7303,
    FileFirst = 8001,
    FilePageUp = 8002,
    FileUp = 8003,
    FileDown = 8004,
    FilePageDown = 8005,
    FileLast = 8006,
    FileConfirm = 8013,
    FileCancel = 8027,
    FileLine = 8030,  // + 0..31, the list lines
};

// The number as tables, files and the help store it.
constexpr int16_t code(Command c) {
    return static_cast<int16_t>(c);
}

// The code `offset` rows into a run that starts at `first`.
constexpr Command operator+(Command first, int offset) {
    return static_cast<Command>(code(first) + offset);
}

// How far `c` lies into the run that starts at `first`.
constexpr int operator-(Command c, Command first) {
    return code(c) - code(first);
}

// Whether `c` is one of the `count` codes of the run that starts at `first`.
constexpr bool inRun(Command c, Command first, int count) {
    return c - first >= 0 && c - first < count;
}

}  // namespace kelpo
