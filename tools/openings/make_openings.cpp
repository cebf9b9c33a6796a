// Writes the opening-names file from its source: "Name: f5 d6 c3" a line. Every line is
// replayed from the start and must be legal; a name that begins a later name must come after
// it, because a name chosen by hand takes the first line whose name begins it.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"

namespace {

using namespace kelpo;

// One accepted source line. The number in line is 1-based and only serves error messages that
// point back to an earlier entry.
struct Opening {
    std::string name;
    std::vector<Square> moves;
    int line;
};

// A string of nothing but blanks comes back empty before substr can see npos. Stripping '\r' lets
// a source file with CRLF line ends read the same.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Plays the moves as a game does, a side without a move passing.
bool replays(const std::vector<Square>& moves, std::string& error) {
    auto stack = std::make_unique<PositionStack>();
    MoveList list;
    resetGameState(*stack, list);
    rebuildPosition((*stack)[0]);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Position& p = (*stack)[i];
        // The turn changes hands only if the other side can move. When neither can, it stays and
        // playSquare gets the move as it is.
        if (mobilityOf(p, p.sideToMove) == 0) {
            const int other = opponent(p.sideToMove);
            if (markLegalMoves(p, other) != 0) p.sideToMove = uint8_t(other);
        }
        // Each move leaves its result in the next slot, so n moves use slots 0 to n; main's limit
        // of 30 moves makes 30 the highest index.
        if (!playSquare(p, (*stack)[i + 1], moves[i])) {
            error = "illegal move " + squareName(moves[i]) + " at move " + std::to_string(i + 1);
            return false;
        }
    }
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "make_openings: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: make_openings SOURCE OUTPUT");
    if (buildAllTables("/nonexistent") != 1) return fail("out of memory");
    std::ifstream in(argv[1]);
    if (!in) return fail(std::string("cannot read ") + argv[1]);
    std::vector<Opening> openings;
    std::string text;
    // Counting in the loop header keeps number right across the blank and '#' lines skipped by
    // continue.
    for (int number = 1; std::getline(in, text); ++number) {
        text = trim(text);
        if (text.empty() || text[0] == '#') continue;
        const auto colon = text.find(':');
        const std::string where = std::string(argv[1]) + ":" + std::to_string(number) + ": ";
        if (colon == std::string::npos) return fail(where + "expected 'Name: moves'");
        Opening o{trim(text.substr(0, colon)), {}, number};
        std::istringstream words(text.substr(colon + 1));
        for (std::string w; words >> w;) {
            const Square s = parseSquare(w);
            if (s < 0) return fail(where + "bad square '" + w + "'");
            o.moves.push_back(s);
        }
        if (o.name.empty() || o.name.size() > 50 || o.name[0] == '$')
            return fail(where + "a name is 1 to 50 characters and does not start with '$'");
        // Thirty two-character squares fill the 60 move columns exactly; a longer line would lose
        // its tail in the resize below.
        if (o.moves.empty() || o.moves.size() > 30) return fail(where + "1 to 30 moves");
        std::string error;
        if (!replays(o.moves, error)) return fail(where + error);
        for (const Opening& earlier : openings) {
            // The order of moves counts, so two lines reaching one position by different orders
            // are both accepted.
            if (earlier.moves == o.moves)
                return fail(where + "same moves as line " + std::to_string(earlier.line));
            // Case is ignored, and an equal name also counts as a prefix: after "Tiger", both
            // "tiger" and "Tiger Two" are refused.
            if (lower(o.name).starts_with(lower(earlier.name)))
                return fail(where + "'" + o.name + "' must come before '" + earlier.name +
                            "' (line " + std::to_string(earlier.line) + ")");
        }
        openings.push_back(std::move(o));
    }

    const std::string out = argv[2];
    const std::string temp = out + ".tmp";
    {
        // Binary mode keeps the explicit "\r\n" from being expanded again on Windows.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << "$ KELPO 5.3 opening names: moves in columns 0..59, the name from column 60\r\n";
        for (const Opening& o : openings) {
            std::string line;
            for (Square s : o.moves) line += squareName(s);
            // "f5d6c3" gets 54 spaces, so the name starts at column 60.
            line.resize(60, ' ');
            file << line << o.name << "\r\n";
        }
        // Flushing brings out buffered write errors before the rename, so a failed write leaves
        // the existing output alone. The block then closes the file.
        if (!file.flush()) return fail("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), out.c_str()) != 0) return fail("cannot rename " + temp);
    return 0;
}
