#!/usr/bin/env bash
# The README's recipe: game numbers from db ids, analysed by GNU parallel three at a time, give
# the listings that three runs one after the other give; a second run only reprints the
# summaries; db summary reads the folder.
set -euo pipefail
cli="$1"
data="$2"
mode="${3:-3}"
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$tmp/parallel" "$tmp/serial"

"$cli" --dir "$data" db ids --from 0 --to 2 |
    parallel -j 3 "$cli" --dir "$data" analyse-game --mode "$mode" --db {} --out "$tmp/parallel" \
        > "$tmp/first.txt"
for g in 0 1 2; do
    "$cli" --dir "$data" analyse-game --mode "$mode" --db "$g" --out "$tmp/serial" >/dev/null
done
for g in 0 1 2; do
    f=$(printf 'game%05d' "$g")
    cmp -s "$tmp/parallel/$f.txt" "$tmp/serial/$f.txt" || fail "$f.txt differs"
    cmp -s "$tmp/parallel/$f.sum" "$tmp/serial/$f.sum" || fail "$f.sum differs"
done
[ "$(wc -l < "$tmp/first.txt")" = 3 ] || fail "three summaries expected: $(cat "$tmp/first.txt")"

# The second run analyses nothing and prints the same summaries.
"$cli" --dir "$data" db ids --from 0 --to 2 |
    parallel -j 3 "$cli" --dir "$data" analyse-game --mode "$mode" --db {} --out "$tmp/parallel" \
        > "$tmp/second.txt"
[ "$(sort "$tmp/first.txt")" = "$(sort "$tmp/second.txt")" ] || fail "the second run differs"

"$cli" db summary "$tmp/parallel" > "$tmp/table.txt"
[ "$(head -3 "$tmp/table.txt")" = "$(sort -t' ' -k2,2n "$tmp/first.txt")" ] || fail "db summary"
tail -1 "$tmp/table.txt" | grep -q '^games 3 | moves ' || fail "db summary totals"
echo "parallel analysis ok"
