#!/usr/bin/env python3
"""Minimal Othello GTP referee: plays games between two GTP engines, checks every move
with its own rules, and never sends passes (GRhino and Edax both pass implicitly when the
next play/genmove is for the other colour).

usage: gtp_referee.py --a "CMD" --b "CMD" [--games N] [--openings FILE] [--move-timeout S]
                      [--time MAIN [--period SECONDS --stones N]]
  Games alternate colours: game 1 A=black, game 2 B=black, ...  --openings: one move
  sequence per line (e.g. f5d6c3d3c4), each played twice with colours swapped.
  --time: a game clock of MAIN seconds a side, then (with --period/--stones) Canadian byo-yomi
  periods of SECONDS for N moves. The engines get time_settings after clear_board and
  time_left before each genmove; the referee's own clock (the wall time of each genmove)
  decides, and an engine whose clock falls loses the game on time.
Prints one line per game and a summary: 'A wins/draws/losses, disc sum'.
"""
import argparse, os, shlex, subprocess, sys, time, select

DIRS = [(-1, -1), (-1, 0), (-1, 1), (0, -1), (0, 1), (1, -1), (1, 0), (1, 1)]


class Board:
    def __init__(self):
        self.c = [[0] * 8 for _ in range(8)]  # 0 empty, 1 black, 2 white
        self.c[3][3] = self.c[4][4] = 2
        self.c[3][4] = self.c[4][3] = 1

    def flips(self, r, f, p):
        if self.c[r][f]:
            return []
        o, out = 3 - p, []
        for dr, df in DIRS:
            line, rr, ff = [], r + dr, f + df
            while 0 <= rr < 8 and 0 <= ff < 8 and self.c[rr][ff] == o:
                line.append((rr, ff)); rr += dr; ff += df
            if line and 0 <= rr < 8 and 0 <= ff < 8 and self.c[rr][ff] == p:
                out += line
        return out

    def moves(self, p):
        return [(r, f) for r in range(8) for f in range(8) if self.flips(r, f, p)]

    def play(self, r, f, p):
        fl = self.flips(r, f, p)
        if not fl:
            raise ValueError("illegal")
        self.c[r][f] = p
        for rr, ff in fl:
            self.c[rr][ff] = p

    def count(self, p):
        return sum(row.count(p) for row in self.c)


def sq(m):  # 'f5' -> (row, file)
    m = m.strip().lower()
    if len(m) != 2 or m[0] not in "abcdefgh" or m[1] not in "12345678":
        raise ValueError("bad move %r" % m)
    return int(m[1]) - 1, "abcdefgh".index(m[0])


def name(rf):
    return "abcdefgh"[rf[1]] + str(rf[0] + 1)


class Engine:
    def __init__(self, cmd, timeout):
        self.cmd, self.timeout = cmd, timeout
        self.p = subprocess.Popen(shlex.split(cmd), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.fd, self.buf = self.p.stdout.fileno(), b""

    def readline(self, deadline):
        # own buffering on the raw fd: select() and a Python-buffered reader do not mix
        while b"\n" not in self.buf:
            if not select.select([self.fd], [], [], max(0.0, deadline - time.time()))[0]:
                raise TimeoutError("%s: no answer" % self.cmd)
            chunk = os.read(self.fd, 65536)
            if not chunk:
                raise EOFError("%s died" % self.cmd)
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        return line.decode(errors="replace")

    def send(self, line, may_refuse=False):
        self.p.stdin.write(line + "\n"); self.p.stdin.flush()
        deadline, lines = time.time() + self.timeout, []
        while True:
            s = self.readline(deadline).rstrip("\r")
            if not lines and s.strip() == "":
                continue  # stray blank lines before an answer
            if s.strip() == "" and lines:
                break
            lines.append(s)
        head = lines[0]
        if head.startswith("?"):
            if may_refuse:
                return None
            raise RuntimeError("%s refused %r: %s" % (self.cmd, line, head))
        return (head[1:].strip() + "\n" + "\n".join(lines[1:])).strip()

    def close(self):
        try:
            self.send("quit")
        except Exception:
            pass
        self.p.kill()


class Clock:
    """One side's time: main time, then Canadian byo-yomi periods."""

    def __init__(self, main, period, stones):
        self.period, self.stones = period, stones
        self.left, self.in_period, self.fallen = float(main), 0, False

    def gtp_left(self):  # time_left's two numbers: whole seconds (rounded down) and stones
        return int(max(self.left, 0)), self.in_period

    def charge(self, seconds):
        if self.in_period == 0:
            if seconds <= self.left:
                self.left -= seconds
                return
            if not self.stones:
                self.left, self.fallen = 0.0, True
                return
            seconds -= self.left  # the main time ran out in this move: the first of a period
            self.left, self.in_period = float(self.period), self.stones
        self.left -= seconds
        if self.left < 0:
            self.left, self.fallen = 0.0, True
            return
        self.in_period -= 1
        if self.in_period == 0:
            self.left, self.in_period = float(self.period), self.stones


def play_game(black, white, opening, log, timing=None):
    b, eng, col = Board(), {1: black, 2: white}, {1: "black", 2: "white"}
    for e in (black, white):
        e.send("boardsize 8"); e.send("clear_board")
    clock = None
    if timing:
        clock = {p: Clock(*timing) for p in (1, 2)}
        for e in (black, white):
            e.send("time_settings %d %d %d" % timing, may_refuse=True)
    p, seq, think = 1, [], {1: 0.0, 2: 0.0}
    for m in opening:  # forced opening moves, given to both engines
        if not b.moves(p):
            p = 3 - p
        rf = sq(m); b.play(*rf, p); seq.append(name(rf))
        for e in (black, white):
            e.send("play %s %s" % (col[p], name(rf)))
        p = 3 - p
    while True:
        if not b.moves(p):
            if not b.moves(3 - p):
                break
            p = 3 - p  # implicit pass: nothing is sent
            continue
        if clock:
            eng[p].send("time_left %s %d %d" % ((col[p],) + clock[p].gtp_left()), may_refuse=True)
        t0 = time.time()
        ans = eng[p].send("genmove " + col[p]).split()[0]
        spent = time.time() - t0
        think[p] += spent
        if clock:
            clock[p].charge(spent)
            if clock[p].fallen:
                return 3 - p, seq, think, "%s lost on time" % col[p]
        if ans.lower() == "resign":
            return 3 - p, seq, think, "%s resigned" % col[p]
        if ans.lower() == "pass":
            return 3 - p, seq, think, "%s passed with legal moves" % col[p]
        rf = sq(ans)
        if rf not in b.moves(p):
            return 3 - p, seq, think, "%s played illegal %s" % (col[p], ans)
        b.play(*rf, p); seq.append(name(rf))
        eng[3 - p].send("play %s %s" % (col[p], name(rf)))
        p = 3 - p
    nb, nw = b.count(1), b.count(2)
    e = 64 - nb - nw  # empties go to the winner
    if nb > nw: nb += e
    elif nw > nb: nw += e
    return (1 if nb > nw else 2 if nw > nb else 0), seq, think, "%d-%d" % (nb, nw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--a", required=True); ap.add_argument("--b", required=True)
    ap.add_argument("--games", type=int, default=2)
    ap.add_argument("--openings"); ap.add_argument("--move-timeout", type=float, default=600)
    ap.add_argument("--time", type=int, help="main time of each side, in seconds")
    ap.add_argument("--period", type=int, default=0, help="byo-yomi period, in seconds")
    ap.add_argument("--stones", type=int, default=0, help="moves in each byo-yomi period")
    a = ap.parse_args()
    if (a.period > 0) != (a.stones > 0) or (a.period and a.time is None):
        ap.error("--period and --stones go together, with --time")
    timing = (a.time, a.period, a.stones) if a.time is not None else None
    if a.openings:
        opens = [l.split()[0] for l in open(a.openings) if l.strip() and not l.startswith("#")]
    else:
        opens = [""]
    A, B = Engine(a.a, a.move_timeout), Engine(a.b, a.move_timeout)
    w = d = l = 0; disc = 0; on_time = {"A": 0, "B": 0}
    try:
        for g in range(a.games):
            op = opens[(g // 2) % len(opens)]
            op = [op[i:i + 2] for i in range(0, len(op), 2)]
            a_black = g % 2 == 0
            blk, wht = (A, B) if a_black else (B, A)
            res, seq, think, info = play_game(blk, wht, op, sys.stdout, timing)
            a_col = 1 if a_black else 2
            if info.endswith("lost on time"):
                on_time["A" if info.startswith("black") == a_black else "B"] += 1
            if res == 0: d += 1
            elif res == a_col: w += 1
            else: l += 1
            if "-" in info and info.replace("-", "").isdigit():
                nb, nw = map(int, info.split("-"))
                disc += (nb - nw) if a_black else (nw - nb)
            print("game %d: A=%s result=%s winner=%s thinkA=%.1fs thinkB=%.1fs moves=%s" % (
                g + 1, "black" if a_black else "white", info,
                {0: "draw", 1: "black", 2: "white"}[res],
                think[a_col], think[3 - a_col], "".join(seq)), flush=True)
    finally:
        A.close(); B.close()
    print("SUMMARY A(%s) vs B(%s): %d wins, %d draws, %d losses, disc diff sum %+d" % (a.a, a.b, w, d, l, disc)
          + (", lost on time: A %d, B %d" % (on_time["A"], on_time["B"]) if timing else ""))


if __name__ == "__main__":
    main()
