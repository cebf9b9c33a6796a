// The game database written as WTHOR files (players, tournaments and one file of games per run
// of a year), so that other programs read it and the importer rebuilds it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "archive/game_database.h"
#include "archive/wthor_import.h"

namespace kelpo {

struct WthorDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

struct ExportResult {
    bool ok = false;
    std::string error;               // why nothing can be written
    std::vector<std::string> notes;  // what another program will see otherwise
    WthorFile players;               // "WTHOR.JOU"
    WthorFile tournaments;           // "WTHOR.TRN"
    // "WTH_<year>.wtb", in the order the importer must read them to give the games back in
    // the database's order; when a year comes back after another, the names are numbered in
    // that order ("WTH_001_2021.wtb") so that sorted names keep it.
    std::vector<WthorFile> gameFiles;
    int games = 0;
};

// The chosen games (indices of the database, in ascending order) with every player and
// tournament of its tables, so that the indices stay. Names go back from the font's bytes to
// ISO-8859-1. A tournament's tag must be its year, as the importer writes it. A game whose
// moves are not legal or whose indices lie outside the tables fails the whole export.
ExportResult exportWthor(const DatabaseImage& db, std::span<const int> games, WthorDate created);

}  // namespace kelpo
