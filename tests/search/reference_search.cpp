/*
 * Recomputes values, best moves, replies and node counts with simple recursion, for the tests to
 * hold against the engine. The driver chooses by the number of empties: direct counting for one or
 * two, an exact endgame search up to eight, and beyond that midgame deepening, followed in modes 3
 * to 7 by endgame phases. Scratch works as a stack: a call writes its children at the pointer it
 * gets and hands on the space after them. Move order, ties and cutoffs all decide the node count,
 * so changing one of them changes what the tests compare.
 */
#include "reference_search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/legality.h"
#include "board/move.h"
#include "board/position_helpers.h"

namespace kelpo::ref {

namespace {

int margin(const Position& p, int side) {
    return discsOf(p, side) - discsOf(p, side ^ 3);
}

// Packs the children of the legal moves into the front of scratch in list order. The flags in
// p.empties must already be set for the side to move.
int makeKids(Ref& r, const Position& p, Position* scratch) {
    int m = 0;
    for (int i = 0; i < p.emptyCount; ++i)
        if (p.empties[i] & LEGAL_FLAG) {
            makeMoveEvaluated(p, scratch[m], i);
            scratch[m].move = p.empties[i] & SQUARE_MASK;
            ++m;
            ++r.nodes;
        }
    return m;
}

// A child's value is from the view of the side to move there, so the lowest is best for the
// parent. Ties go to the highest index: 5, 3, 3 gives 2. Needs m >= 1. Callers give a searched
// child a large value to put it behind the rest.
int pick(const Position* kids, int m) {
    int k = m - 1;
    for (int j = m - 2; j >= 0; --j)
        if (kids[j].value < kids[k].value) k = j;
    return k;
}

struct Board {
    uint8_t rows[16];
};

void setSquareContentRows(Board& b, int s, int colour) {
    // Two bytes per row, colour 1 in the even one and colour 2 in the odd one: square 10 of colour
    // 2 sets bit 2 of rows[3].
    b.rows[2 * (s >> 3) + colour - 1] |= uint8_t(1 << (s & 7));
}

// One level of the solver for any number of squares, read literally.
int level(Ref& r, const Board& b, int c, int d, int alpha, int beta, std::vector<int> list) {
    const int o = c ^ 3;
    auto without = [&](int s) {
        std::vector<int> l;
        for (int x : list)
            if (x != s) l.push_back(x);
        return l;
    };
    // Settles the last empty square t, with m and the result both from c's view. first tries it,
    // then second, and if neither turns a disc it stays empty. ownFirst is true when c has just
    // moved, so first is then the opponent and its gain is subtracted; 3 turned discs shift the
    // margin by 7.
    auto lastValue = [&](const Board& w, int first, int second, int m, int t, bool ownFirst) {
        int g = countFlips[t](w.rows, first);
        if (g > 0) return ownFirst ? m - (2 * g + 1) : m + (2 * g + 1);
        g = countFlips[t](w.rows, second);
        if (g > 0) return ownFirst ? m + (2 * g + 1) : m - (2 * g + 1);
        return m;
    };
    bool any = false;
    for (int s : list) {
        Board w = b;
        const int f = flipDiscs[s](w.rows, c);
        if (!f) continue;
        any = true;
        ++r.nodes;
        setSquareContentRows(w, s, c);
        const int m = d + 2 * f + 1;
        int v;
        if (list.size() == 2)
            v = lastValue(w, o, c, m, without(s)[0], true);
        else
            v = -level(r, w, o, -m, -beta, -alpha, without(s));
        if (v > alpha) {
            alpha = v;
            if (alpha >= beta) return alpha;
        }
    }
    if (any) return alpha;
    // c has to pass, so the opponent's moves are tried while the values stay in c's view: beta is
    // lowered instead of alpha raised, and the recursion needs no negation because c is to move
    // next. The pass itself adds no node.
    for (int s : list) {
        Board w = b;
        const int f = flipDiscs[s](w.rows, o);
        if (!f) continue;
        any = true;
        ++r.nodes;
        setSquareContentRows(w, s, o);
        const int m = d - (2 * f + 1);
        int v;
        if (list.size() == 2)
            v = lastValue(w, c, o, m, without(s)[0], false);
        else
            v = level(r, w, c, m, alpha, beta, without(s));
        if (v < beta) {
            beta = v;
            if (v <= alpha) return v;
        }
    }
    if (any) return beta;
    return d;
}

}  // namespace

int Ref::midgameRoot(Position& p, Position* scratch, int16_t& hint, int16_t& bestMove, int cutoff,
                     int depth) {
    const int side = p.sideToMove, opp = side ^ 3;
    int best = -32000;
    if (mobilityOf(p, side) == 0) {
        bestMove = -1;
        // The pass is played in place: sideToMove is switched for the search and put back, but the
        // legal flags stay set for the opponent. Depth is not reduced, and passing to an opponent
        // who can move costs 10 points.
        p.sideToMove = uint8_t(opp);
        markLegalMoves(p, opp);
        if (mobilityOf(p, opp))
            best = std::max(-32000, -midgame(p, scratch, -cutoff, 32000, depth) - 10);
        else
            best = margin(p, side) * 128;
        p.sideToMove = uint8_t(side);
        return best;
    }
    const int m = makeKids(*this, p, scratch);
    for (int it = 0; it < m; ++it) {
        const int k = (it == 0 && hint >= 0) ? hint : pick(scratch, m);
        if (it == 0) {
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        const int v = -midgame(scratch[k], scratch + m, -cutoff, -best, depth - 1);
        if (v > best) {
            best = v;
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        scratch[k].value = 9999;
        if (best >= cutoff) break;
    }
    return best;
}

int Ref::midgame(Position& p, Position* scratch, int alpha, int beta, int depth) {
    const int side = p.sideToMove, opp = side ^ 3;
    if (mobilityOf(p, side) == 0) {
        p.sideToMove = uint8_t(opp);
        markLegalMoves(p, opp);
        if (mobilityOf(p, opp))
            alpha = std::max(alpha, -midgame(p, scratch, -beta, -alpha, depth) - 10);
        else
            alpha = margin(p, side) * 128;
        p.sideToMove = uint8_t(side);
        return alpha;
    }
    // Depths below 3 all take the two-ply loop further down, including the 0 or less that a root
    // can pass.
    if (depth >= 3) {
        const int m = makeKids(*this, p, scratch);
        for (int it = 0; it < m; ++it) {
            const int k = pick(scratch, m);
            alpha = std::max(alpha, -midgame(scratch[k], scratch + m, -beta, -alpha, depth - 1));
            scratch[k].value = 32000;
            if (alpha >= beta) break;
        }
        return alpha;
    }
    for (int i = 0; i < p.emptyCount; ++i) {
        if (p.empties[i] & LEGAL_FLAG) {
            Position& c = scratch[0];
            makeMove(p, c, i);
            ++nodes;
            if (mobilityOf(c, opp)) {
                // h is the opponent's best reply so far, seen from its side. With alpha 50 and
                // beta 200 it starts at -200; a reply worth -30 gives h = -30, which is above -50,
                // so this move brings at most 30 and the other replies are not needed.
                int h = -beta;
                for (int j = 0; j < c.emptyCount; ++j) {
                    if (!(c.empties[j] & LEGAL_FLAG)) continue;
                    makeMoveEvaluated(c, scratch[1], j);
                    ++nodes;
                    h = std::max(h, -int(scratch[1].value));
                    if (h >= -alpha) break;
                }
                alpha = std::max(alpha, -h);
            } else {
                // The opponent cannot reply, so side moves again within the same two plies and h
                // is now from side's view; the 10 points for a pass are not taken off here.
                c.sideToMove = uint8_t(side);
                markLegalMoves(c, side);
                int h;
                if (mobilityOf(c, side)) {
                    h = alpha;
                    for (int j = 0; j < c.emptyCount; ++j) {
                        if (!(c.empties[j] & LEGAL_FLAG)) continue;
                        makeMoveEvaluated(c, scratch[1], j);
                        ++nodes;
                        h = std::max(h, -int(scratch[1].value));
                        if (h >= beta) break;
                    }
                } else {
                    h = margin(c, side) * 128;
                }
                alpha = std::max(alpha, h);
            }
        }
        if (alpha >= beta) break;
    }
    return alpha;
}

int Ref::endgameRoot(Position& p, Position* scratch, int16_t& hint, int16_t& bestMove, int alpha,
                     int beta) {
    const int side = p.sideToMove, opp = side ^ 3, n = p.emptyCount;
    if (mobilityOf(p, side) == 0) {
        bestMove = -1;
        p.sideToMove = uint8_t(opp);
        markLegalMoves(p, opp);
        alpha = mobilityOf(p, opp) ? -endgame(p, scratch, -beta, -alpha) : margin(p, side);
        p.sideToMove = uint8_t(side);
        return alpha;
    }
    const int m = makeKids(*this, p, scratch);
    // From 18 empties on, a midgame search of each child is added to its stored value to order the
    // moves: depth 2 at 18 empties, 5 at 24. Its nodes count too.
    if (n >= 18)
        for (int k = 0; k < m; ++k)
            scratch[k].value = int16_t(
                scratch[k].value + midgame(scratch[k], scratch + m, -32000, 32000, (n - 14) >> 1));
    for (int it = 0; it < m; ++it) {
        const int k = (it == 0 && hint >= 0) ? hint : pick(scratch, m);
        // The first child tried is recorded before its search, so hint and bestMove are set even
        // when no value rises above alpha.
        if (it == 0) {
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        // At eight empties the children have seven and go to solve; a search started below eight
        // recurses through endgame to the end of the game.
        const int v = n == 8 ? -solve(scratch[k], -beta, -alpha)
                             : -endgame(scratch[k], scratch + m, -beta, -alpha);
        if (v > alpha) {
            alpha = v;
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        scratch[k].value = 9999;
        if (alpha >= beta) break;
    }
    return alpha;
}

int Ref::endgame(Position& p, Position* scratch, int alpha, int beta) {
    const int side = p.sideToMove, opp = side ^ 3, n = p.emptyCount;
    if (mobilityOf(p, side) == 0) {
        p.sideToMove = uint8_t(opp);
        markLegalMoves(p, opp);
        alpha = mobilityOf(p, opp) ? -endgame(p, scratch, -beta, -alpha) : margin(p, side);
        p.sideToMove = uint8_t(side);
        return alpha;
    }
    const int m = makeKids(*this, p, scratch);
    if (n >= 18)
        for (int k = 0; k < m; ++k)
            scratch[k].value = int16_t(
                scratch[k].value + midgame(scratch[k], scratch + m, -32000, 32000, (n - 14) >> 1));
    for (int it = 0; it < m; ++it) {
        const int k = pick(scratch, m);
        const int v = n == 8 ? -solve(scratch[k], -beta, -alpha)
                             : -endgame(scratch[k], scratch + m, -beta, -alpha);
        alpha = std::max(alpha, v);
        scratch[k].value = 29999;
        if (alpha >= beta) break;
    }
    return alpha;
}

int Ref::solve(const Position& p, int alpha, int beta) {
    Board b;
    std::memcpy(b.rows, p.rows, 16);
    std::vector<int> list;
    for (int i = 0; i < p.emptyCount; ++i) list.push_back(p.empties[i] & SQUARE_MASK);
    const int side = p.sideToMove;
    return level(*this, b, side, margin(p, side), alpha, beta, list);
}

int negamaxMargin(const Position& p) {
    const int side = p.sideToMove, opp = side ^ 3;
    // The copy lets the flags be marked afresh for either side, so p may come with any flags and
    // stays unchanged.
    Position q = p;
    markLegalMoves(q, side);
    if (mobilityOf(q, side) == 0) {
        markLegalMoves(q, opp);
        if (mobilityOf(q, opp) == 0) return margin(q, side);
        q.sideToMove = uint8_t(opp);
        return -negamaxMargin(q);
    }
    int best = -999;
    for (int i = 0; i < q.emptyCount; ++i) {
        if (!(q.empties[i] & LEGAL_FLAG)) continue;
        Position c{};
        makeMove(q, c, i);
        best = std::max(best, -negamaxMargin(c));
    }
    return best;
}

void Ref::analyse(Position* p, int mode, int depth, int16_t& bestMove, int16_t& value,
                  int16_t& reply) {
    const int valueIn = value, n = p->emptyCount, side = p->sideToMove, opp = side ^ 3;
    Position* kids = p + 1;
    int best = -29999, move = 0, rep = -2;
    // One hint per child. They are kept through the deepening and the endgame phases, so a later
    // search of a child starts with the reply that was best last time.
    replyHints.fill(-1);
    if (n == 1) {
        makeMoveEvaluated(*p, kids[0], 0);
        ++nodes;
        best = margin(kids[0], side);
        move = p->empties[0] & SQUARE_MASK;
    } else if (n == 2) {
        for (int i = 0; i < 2; ++i) {
            if (!(p->empties[i] & LEGAL_FLAG)) continue;
            makeMoveEvaluated(*p, kids[0], i);
            ++nodes;
            const int t = p->empties[1 - i] & SQUARE_MASK, mg = margin(kids[0], side);
            int v = mg, f;
            if ((f = countFlips[t](kids[0].rows, opp)) > 0)
                v = mg - 2 * f - 1;
            else if ((f = countFlips[t](kids[0].rows, side)) > 0)
                v = mg + 2 * f + 1;
            if (v > best) best = v, move = p->empties[i] & SQUARE_MASK;
        }
    } else if (n <= 8) {
        for (int i = 0; i < n; ++i) {
            if (!(p->empties[i] & LEGAL_FLAG)) continue;
            makeMoveEvaluated(*p, kids[0], i);
            ++nodes;
            int16_t r = -2;
            const int v = -endgameRoot(kids[0], kids + 1, replyHints[i], r, -9999, 9999);
            if (v > best) best = v, move = p->empties[i] & SQUARE_MASK, rep = r;
        }
    } else {
        int d = depth;
        if (mode >= 3 && mode <= 6)
            d = n <= 17 ? 5 : n <= 19 ? 6 : n <= 23 ? 7 : n <= 29 ? (n - 8) / 2 : 11;
        else if (mode == 7)
            d = n <= 17 ? 5 : n - 12;
        const int first = d <= 6 ? d - 1 : 6;
        // first is taken before this cap, so the order matters: with 12 empties and depth 16,
        // first is 6 and d becomes 8, leaving iterations 7 and 8.
        d = std::min(d, n - 4);
        const int add = mode == 2 ? 0 : 2;
        int m = 0;
        for (int i = 0; i < n; ++i) {
            if (!(p->empties[i] & LEGAL_FLAG)) continue;
            makeMoveEvaluated(*p, kids[m], i);
            ++nodes;
            kids[m].move = p->empties[i] & SQUARE_MASK;
            int16_t r = -2;
            kids[m].value =
                int16_t(midgameRoot(kids[m], kids + m + 1, replyHints[m], r, 29999, first - 1));
            if (-kids[m].value >= best) best = -kids[m].value, move = kids[m].move, rep = r;
            ++m;
        }
        for (int i = first + 1; i <= d; ++i) {
            best = -29999;
            int changes = 0;
            for (int k = 0; k < m; ++k) {
                const int c = pick(kids, m);
                // A searched child gets 10000 + k, and one that raises best gets 10000 - k, so it
                // moves to the front next time. If the third child improves on the first, the keys
                // end as 0, 1 and -2, and the next order is third, first, second.
                kids[c].value = int16_t(10000 + k);
                int16_t r = -2;
                if (k == 0 || mode == 2) {
                    const int v = -midgameRoot(kids[c], kids + m, replyHints[c], r, 29999, i - 1);
                    changes = 1;
                    if (v > best) {
                        best = v + add, move = kids[c].move, rep = r;
                        kids[c].value = int16_t(10000 - k);
                    }
                } else if (i <= 8 || k < 11 - i / 2) {
                    // Beyond iteration 8 late moves are skipped: iteration 9 searches the first 7,
                    // iteration 10 the first 6. The cutoff -best ends the child's search once the
                    // move can no longer beat best.
                    const int v = -midgameRoot(kids[c], kids + m, replyHints[c], r, -best, i - 1);
                    if (v > best) {
                        best = v + add, move = kids[c].move, rep = r;
                        kids[c].value = int16_t(10000 - k);
                        ++changes;
                    }
                }
            }
            for (int j = 0; j < m; ++j) kids[j].value = int16_t(kids[j].value - 10000);
        }
        if (mode == 3 || mode == 4 || mode == 7) {
            // Starting from a loss means that when every move loses, nothing beats it and the move
            // from the deepening stands.
            best = -1;
            for (int k = 0; k < m && (mode == 4 || best < 1); ++k) {
                const int c = pick(kids, m);
                int16_t r = -2;
                const int v =
                    -endgameRoot(kids[c], kids + m, replyHints[c], r, -1, mode == 4 ? 1 : -best);
                if (v < 0) {
                    kids[c].value = int16_t(kids[c].value + 20000);
                } else if (v > 0) {
                    kids[c].value = int16_t(kids[c].value + 10000);
                    r = -2;
                } else {
                    kids[c].value = int16_t(kids[c].value + 15000);
                    // Once a draw is known, beta is 0 outside mode 4, so a further v = 0 is only
                    // an upper bound and its reply proves nothing.
                    if (!(best < 0 || mode == 4)) r = -2;
                }
                if (v > best) best = v, move = kids[c].move, rep = r;
            }
        }
        if (mode == 5 || mode == 6 || (mode == 7 && best != 0)) {
            if (mode == 7)
                for (int j = 0; j < m; ++j)
                    if (kids[j].value >= 5000 && kids[j].value < 12000)
                        kids[j].value = int16_t(kids[j].value - 20000);
            best = valueIn;
            for (int k = 0; k < m; ++k) {
                const int c = pick(kids, m);
                int16_t r = -2;
                // Mode 6 holds the bound at valueIn for each move, so a move that beats it gets
                // its own exact value even if another is better.
                const int beta = (k == 0 || mode == 6) ? -valueIn : -best;
                const int v = -endgameRoot(kids[c], kids + m, replyHints[c], r, -29999, beta);
                if (v > best) best = v, move = kids[c].move, rep = r;
                kids[c].value = 29999;
            }
        }
    }
    bestMove = int16_t(move);
    value = int16_t(best);
    reply = int16_t(rep);
}

}  // namespace kelpo::ref
