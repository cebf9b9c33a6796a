/*
 * Links openings written as text to the game being played, through a small tree of moves that
 * starts as a copy of the book seed. Text is cut into lines and a line into squares; these are
 * walked through the tree, each matched node turning the orientation in which the next move is
 * compared. To recognise a game, its own path is added to the tree first, then lines are walked
 * and the end nodes compared. Looking up a name needs no tree. A tree must be initialised before a
 * path is added or matched.
 */
#include "book/opening_names.h"

#include <cctype>
#include <vector>

#include "base/ascii_case.h"
#include "board/symmetry.h"
#include "book/book_seed.h"

namespace kelpo {

namespace {

// Index 0 is both the header and the mark for no link, so it never counts as a node. Indices from
// the header's next free node on are not in use yet.
bool validNode(const OpeningTree& tree, int i) {
    return i > 0 && i < OPENING_TREE_SIZE && i < tree[0].nextSibling;
}

// The walk shared by matching and recognition: the node of the n-th move, or 0.
template <typename SquareOf>
int walkTree(const OpeningTree& tree, int n, SquareOf squareOf) {
    int node = tree[0].firstChild;
    int orientation = 1;
    int matched = 0;
    int steps = 0;
    // A hit goes down to the first child, a miss on to the next sibling with the same move still
    // to match. The step count ends the walk even if the links formed a ring.
    while (validNode(tree, node) && matched < n && ++steps <= OPENING_TREE_SIZE * (n + 1)) {
        const OpeningNode& x = tree[node];
        if (applySymmetry(orientation, squareOf(matched)) == x.move) {
            orientation = composeSymmetry(orientation, x.symmetry);
            if (++matched < n) node = x.firstChild;
        } else {
            node = x.nextSibling;
        }
    }
    return matched == n && validNode(tree, node) ? node : 0;
}

// Two different nodes count as one opening when they lead into the same chain of answers: seed
// nodes 1 to 4, the four first moves, all have first child 5. The test for 0 keeps two nodes
// without answers from matching each other.
bool sameOpening(const OpeningTree& tree, int node, int target) {
    if (node == 0 || !validNode(tree, target)) return false;
    if (node == target) return true;
    return tree[node].firstChild != 0 && tree[node].firstChild == tree[target].firstChild;
}

// Lines that are comments, or that start with a blank, name nothing.
bool isEntry(const std::string& line) {
    return !line.empty() && line[0] != '$' && line[0] != ' ';
}

}  // namespace

void initOpeningTree(OpeningTree& tree) {
    tree.fill(OpeningNode{});
    tree[0] = {0, 1, 51, 1};
    for (int i = 0; i < 50; ++i)
        tree[i + 1] = {BOOK_SEED[i].move, BOOK_SEED[i].symmetry, int16_t(BOOK_SEED[i].nextSibling),
                       int16_t(BOOK_SEED[i].firstChild)};
}

// Moves already in the tree are only followed, so a second call with a longer n adds just the new
// tail. A node added to a shared chain is reached from every parent of that chain.
int addGamePath(std::span<const int16_t> moves, int n, OpeningTree& tree) {
    if (n <= 0) return 0;
    if (std::size_t(n) > moves.size()) n = int(moves.size());
    int parent = 0;  // the header stands as the parent of the root chain
    int orientation = 1;
    for (int k = 0; k < n; ++k) {
        const int m = applySymmetry(orientation, moves[k]);
        // These two remember which link a new node must hang on: the parent's first child if the
        // chain is empty, otherwise the next sibling of its last node. The header's nextSibling is
        // thus never written as a link, which matters because it holds the free counter.
        int last = parent;
        bool asChild = true;
        int node = tree[parent].firstChild;
        int steps = 0;
        while (validNode(tree, node) && ++steps <= OPENING_TREE_SIZE && tree[node].move != m) {
            last = node;
            asChild = false;
            node = tree[node].nextSibling;
        }
        if (!validNode(tree, node) || tree[node].move != m) {
            const int fresh = tree[0].nextSibling;
            // Header, 50 seed nodes and 30 moves come to 81, so one full path fits a fresh tree.
            // Nodes added earlier in the call stay in the tree when this fails.
            if (fresh < 1 || fresh >= OPENING_TREE_SIZE) return -1;
            tree[fresh] = {int16_t(m), 1, 0, 0};
            if (asChild)
                tree[last].firstChild = int16_t(fresh);
            else
                tree[last].nextSibling = int16_t(fresh);
            tree[0].nextSibling = int16_t(fresh + 1);
            node = fresh;
        }
        orientation = composeSymmetry(orientation, tree[node].symmetry);
        parent = node;
    }
    return parent;
}

int matchesGamePath(std::span<const uint8_t> moves, int n, const OpeningTree& tree, int target) {
    if (n <= 0) return 1;
    if (std::size_t(n) > moves.size()) return 0;
    const int node = walkTree(tree, n, [&](int k) {
        const int b = moves[k];
        // Byte 34 is row 3, column 4: 8 * 3 + 4 - 9 = 19, the same square counted from 0.
        return 8 * (b / 10) + b % 10 - 9;
    });
    return sameOpening(tree, node, target) ? 1 : 0;
}

// A CR LF pair ends one line, because the LF is skipped as a control character at the start of the
// next call. When true is returned the line holds at least one character.
bool TextLines::next(std::string& line) {
    line.clear();
    while (at_ < text_.size() && text_[at_] < 32 && text_[at_] != '\t') ++at_;
    if (at_ >= text_.size()) return false;
    while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') {
        uint8_t c = text_[at_++];
        if (c == '\t') c = ' ';
        if (c < 32) continue;
        // Characters past 128 are still consumed, otherwise they would come back as a line of
        // their own.
        if (line.size() < 128) line.push_back(char(c));
    }
    return true;
}

int openingLineMoves(std::string_view line, std::span<int16_t, OPENING_MAX_MOVES> out) {
    int n = 0;
    for (std::size_t i = 0;
         n < OPENING_MAX_MOVES && i < line.size() && static_cast<unsigned char>(line[i]) > ' ';
         i += 2) {
        // A letter without its digit stands against the end of the line, as against a NUL.
        const int letter = std::tolower(static_cast<unsigned char>(line[i]));
        const int digit = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
        // "F5" and "f5" both give 8 * 4 + 5 = 37.
        out[n++] = int16_t(8 * (digit - '1') + (letter - 'a'));
    }
    return n;
}

namespace {

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The name is the entry's whole name or one of the names of its list ("Rose-birdie,
// Rose-Tamenori"), letters without regard to case.
bool namesEntry(std::string_view own, std::string_view name) {
    name = trimmedBlanks(name);
    if (equalNoCase(trimmedBlanks(own), name)) return true;
    for (std::size_t at = 0; at <= own.size();) {
        std::size_t comma = own.find(',', at);
        if (comma == std::string_view::npos) comma = own.size();
        if (equalNoCase(trimmedBlanks(own.substr(at, comma - at)), name)) return true;
        at = comma + 1;
    }
    return false;
}

// The entry's name is a beginning of the given name.
bool beginsName(std::string_view own, std::string_view name) {
    return name.size() >= own.size() && equalNoCase(own, name.substr(0, own.size()));
}

}  // namespace

void loadOpeningMoves(std::span<const uint8_t> text, std::string_view name,
                      std::span<int16_t> moves) {
    // An entry of exactly that name comes first; only without one does the first entry whose
    // name begins the given one answer, so "Rose-birdie" is not taken for "Rose".
    for (bool exact : {true, false}) {
        TextLines lines(text);
        std::string line;
        while (lines.next(line)) {
            if (line.size() > std::size_t(OPENING_LINE_LENGTH)) line.resize(OPENING_LINE_LENGTH);
            if (line.empty() || line[0] == '$' || line.size() <= std::size_t(OPENING_MOVES_COLUMNS))
                continue;
            const std::string_view own = std::string_view(line).substr(OPENING_MOVES_COLUMNS);
            if (!(exact ? namesEntry(own, name) : beginsName(own, name))) continue;
            std::array<int16_t, OPENING_MAX_MOVES> squares;
            const int n = openingLineMoves(line, squares);
            for (std::size_t i = 0; i < moves.size() && i < 60; ++i)
                moves[i] = i < std::size_t(n) ? squares[i] : int16_t(-1);
            return;
        }
    }
}

ReadResult loadOpeningMoves(const std::filesystem::path& file, std::string_view name,
                            std::span<int16_t> moves) {
    std::vector<uint8_t> text;
    const ReadResult r = readWholeFile(file, text, OPENINGS_FILE_MAX);
    if (r) loadOpeningMoves(text, name, moves);
    return r;
}

void recogniseOpening(std::span<const uint8_t> text, std::span<const int16_t> moves, int count,
                      OpeningTree& tree, std::string& nameOut) {
    nameOut.clear();
    if (count < 2) return;
    if (std::size_t(count) > moves.size()) count = int(moves.size());
    initOpeningTree(tree);
    int best = 1;
    TextLines lines(text);
    std::string line;
    while (lines.next(line)) {
        if (!isEntry(line) || line.size() <= std::size_t(OPENING_MOVES_COLUMNS)) continue;
        std::array<int16_t, OPENING_MAX_MOVES> squares;
        const int m = openingLineMoves(line, squares);
        // Starting at best + 1 means a line replaces the name only by matching more of the game:
        // after a match at 5 moves, another line of 5 moves is not tried at all. The game's path
        // is extended to p moves before each walk.
        for (int p = best + 1; p <= m && p <= count; ++p) {
            const int target = addGamePath(moves, p, tree);
            if (target <= 0) break;
            const int node = walkTree(tree, m, [&](int k) { return squares[k]; });
            if (sameOpening(tree, node, target)) {
                nameOut =
                    line.substr(OPENING_MOVES_COLUMNS, OPENING_LINE_LENGTH - OPENING_MOVES_COLUMNS);
                best = p;
            }
        }
    }
}

ReadResult recogniseOpening(const std::filesystem::path& file, std::span<const int16_t> moves,
                            int count, OpeningTree& tree, std::string& nameOut) {
    // The other overload is not reached when the read fails, so the name is cleared here too.
    nameOut.clear();
    if (count < 2) return {};
    std::vector<uint8_t> text;
    const ReadResult r = readWholeFile(file, text, OPENINGS_FILE_MAX);
    if (r) recogniseOpening(text, moves, count, tree, nameOut);
    return r;
}

}  // namespace kelpo
