#!/usr/bin/env bash
# The pieces of a database analysed game by game: the game numbers the filters choose, the
# listings kept once written, the table of a folder's summaries, and a killed analysis that
# leaves nothing behind.
set -euo pipefail
cli="$1"
data="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$cli" --dir "$data" "$@"; }

# db ids: what db list selects, one number a line, cut to --from..--to.
[ "$(run db ids | wc -l)" = 4291 ] || fail "db ids: every game"
[ "$(run db ids --from 3 --to 6 | tr '\n' ' ')" = "3 4 5 6 " ] || fail "db ids --from --to"
white=$(run db ids --white "Tastet Marc" | wc -l)
listed=$(run db list --white "Tastet Marc" | sed -n 's/^passing //p')
[ "$white" = "$listed" ] && [ "$white" -gt 0 ] || fail "db ids --white: $white, db list: $listed"
[ -z "$(run db ids --black "no such player")" ] || fail "db ids of nobody"
for bad in "--from x" "--to -3" "--colour black"; do
    # shellcheck disable=SC2086
    run db ids $bad 2>/dev/null && fail "db ids $bad accepted"
done

# --out refuses what it cannot do, before any search.
mkdir "$tmp/out"
run analyse-game --mode 3 --db 0 --out "$tmp/missing" 2>/dev/null && fail "missing folder"
run analyse-game --mode 3 f5d6 --out "$tmp/out" 2>/dev/null && fail "--out without --db"
run analyse-game --mode 3 --db 99999 --out "$tmp/out" 2>/dev/null && fail "no such game"

# A listing already there is kept, its summary printed again; nothing is rewritten.
summary='game 7 | Black One | White Two | moves 34 | mistakes 2 1 | largest 6'
printf 'listing\r\n' > "$tmp/out/game00007.txt"
printf '%s\n' "$summary" > "$tmp/out/game00007.sum"
[ "$(run analyse-game --mode 3 --db 7 --out "$tmp/out")" = "$summary" ] || fail "kept listing"
[ "$(cat "$tmp/out/game00007.txt")" = $'listing\r' ] || fail "kept listing rewritten"

# db summary: sorted by game, summaries without their listing and damaged ones left out.
printf 'game 3 | A | B | moves 34 | mistakes 0 4 | largest 10\n' > "$tmp/out/game00003.sum"
: > "$tmp/out/game00003.txt"
printf 'game 9 | C | D | moves 30 | mistakes 1 1 | largest 2\n' > "$tmp/out/game00009.sum"
printf 'garbage\n' > "$tmp/out/game00011.sum"
: > "$tmp/out/game00011.txt"
table=$("$cli" db summary "$tmp/out" 2>"$tmp/err")
expected="game 3 | A | B | moves 34 | mistakes 0 4 | largest 10
$summary
games 2 | moves 68 | mistakes 2 5 | largest 10"
[ "$table" = "$expected" ] || fail "db summary: $table"
grep -q 'game00011.sum' "$tmp/err" || fail "a damaged summary not reported"
"$cli" db summary "$tmp/missing" 2>/dev/null && fail "db summary of a missing folder"

# A run killed in the middle of its searches leaves no listing, no summary, no temporary.
mkdir "$tmp/killed"
"$cli" --dir "$data" analyse-game --mode 5 --db 1 --out "$tmp/killed" >/dev/null 2>&1 &
pid=$!
sleep 2
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
[ -z "$(ls -A "$tmp/killed")" ] || fail "a killed run left $(ls -A "$tmp/killed")"
echo "db analysis ok"
