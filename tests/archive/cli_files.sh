#!/usr/bin/env bash
# kelpo-cli's db and diagram commands end to end: the shipped database, also through WTHOR
# files, and a game written as a diagram and read back, rotated.
set -euo pipefail
cli="$1"
db="$2/data/database/K5THOR.DBA"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ "$("$cli" db stats --file "$db" | head -1)" = "games 4291" ] || fail "db stats"
out=$("$cli" db list --file "$db" --opening f5d6c3 --white "Tastet Marc")
echo "$out" | grep -q '^current ' || fail "db list found nothing"
echo "$out" | grep -q '^passing [1-9]' || fail "db list counted nothing"
echo "$out" | grep -v '^current\|^listed\|^passing\|^results\|^discs' && fail "unexpected line"
"$cli" db list --file "$db" --from 99999 2>/dev/null && fail "--from out of range accepted"

game=f5d6c5f4e3c6e6f7d7e8f3f6f8c4e7g5c8d8h6c3g4h5g6h7c7d3g7b6a6b5a5h4h3h2g3b4a4e2f1c2f2d2b3d1e1g1b1h8g8a2a3a7b7a8b8c1h1g2b2a1
"$cli" diagram write "$game" --title Torneo --black Rossi -o "$tmp/g.txt"
[ "$("$cli" diagram read "$tmp/g.txt" | tail -1)" = "moves 60 $game" ] || fail "diagram round trip"
"$cli" diagram write "$game" --view 2 -o "$tmp/t.txt"
read -r _ n moves < <("$cli" diagram read "$tmp/t.txt" | tail -1)
[ "$n" = 60 ] && [ "${moves:0:4}" = "e6f4" ] || fail "transposed diagram: $n $moves"
# The database out as WTHOR files and back in, byte for byte; a second export replaces nothing.
mkdir "$tmp/wthor"
"$cli" db export --file "$db" -o "$tmp/wthor" | grep -q '^games 4291 ' || fail "db export"
"$cli" db import --players "$tmp/wthor/WTHOR.JOU" --tournaments "$tmp/wthor/WTHOR.TRN" \
    "$tmp"/wthor/WTH_*.wtb -o "$tmp/back.DBA" >/dev/null
cmp -s "$db" "$tmp/back.DBA" || fail "export and import do not give the database back"
"$cli" db export --file "$db" -o "$tmp/wthor" 2>/dev/null && fail "export replaced files"
cmp -s "$db" "$tmp/back.DBA" || fail "a refused export changed a file"
"$cli" db export --file "$db" -o "$tmp/none" 2>/dev/null && fail "export into a missing folder"
err=$("$cli" db export --file "$db" --black "Nobody Here" -o "$tmp" 2>&1) && fail "empty export"
[ "$err" = "kelpo-cli: no game passes the filters; nothing written" ] || fail "empty export: $err"
# The browser's filters choose the games.
mkdir "$tmp/some"
"$cli" db export --file "$db" --opening f5d6c3 --white "Tastet Marc" -o "$tmp/some" >/dev/null
"$cli" db import --players "$tmp/some/WTHOR.JOU" --tournaments "$tmp/some/WTHOR.TRN" \
    "$tmp"/some/WTH_*.wtb -o "$tmp/some.DBA" >/dev/null
passing=$("$cli" db list --file "$db" --opening f5d6c3 --white "Tastet Marc" | grep '^passing')
[ "$("$cli" db stats --file "$tmp/some.DBA" | head -1)" = "games ${passing#passing }" ] ||
    fail "filtered export: $passing"
echo ok
