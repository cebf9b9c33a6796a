#!/usr/bin/env bash
# The README's recipe: game numbers from db ids, analysed by GNU parallel three at a time with a
# thread each, give the listings that three runs one after the other give; a second run only
# reprints the summaries; db summary reads the folder. The games are three of the shipped
# database that end in a wipe-out, so their analyses take seconds, not the minutes of a game
# played to its 60th move; game 160 has a mistake in it.
set -euo pipefail
cli="$1"
data="$2"
mode="${3:-3}"
games=(160 1367 4037)
if ! command -v parallel >/dev/null; then
    echo "FAIL: GNU parallel is not installed (tools/setup.sh installs it)" >&2
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$tmp/parallel" "$tmp/serial"
ids() {
    for g in "${games[@]}"; do "$cli" --dir "$data" db ids --from "$g" --to "$g"; done
}
recipe() {
    ids | parallel -j 3 "$cli" --dir "$data" analyse-game --mode "$mode" --db {} \
        --out "$tmp/parallel" --threads 1
}

recipe > "$tmp/first.txt"
for g in "${games[@]}"; do
    "$cli" --dir "$data" analyse-game --mode "$mode" --db "$g" --out "$tmp/serial" \
        --threads 3 >/dev/null
done
for g in "${games[@]}"; do
    f=$(printf 'game%05d' "$g")
    cmp -s "$tmp/parallel/$f.txt" "$tmp/serial/$f.txt" || fail "$f.txt differs"
    cmp -s "$tmp/parallel/$f.sum" "$tmp/serial/$f.sum" || fail "$f.sum differs"
done
[ "$(wc -l < "$tmp/first.txt")" = 3 ] || fail "three summaries expected: $(cat "$tmp/first.txt")"
grep -q '^game 160 | .* | mistakes 1 0 | ' "$tmp/first.txt" || fail "game 160's mistake"

# The second run analyses nothing: the listings keep their times and the same summaries come.
touch -d '2000-01-01' "$tmp/parallel"/*
recipe > "$tmp/second.txt"
[ "$(sort "$tmp/first.txt")" = "$(sort "$tmp/second.txt")" ] || fail "the second run differs"
[ -z "$(find "$tmp/parallel" -mindepth 1 -newermt '2000-01-02')" ] || fail "the second run wrote"

"$cli" db summary "$tmp/parallel" > "$tmp/table.txt"
[ "$(head -3 "$tmp/table.txt")" = "$(sort -t' ' -k2,2n "$tmp/first.txt")" ] || fail "db summary"
tail -1 "$tmp/table.txt" | grep -q '^games 3 | moves ' || fail "db summary totals"
echo "parallel analysis ok"
