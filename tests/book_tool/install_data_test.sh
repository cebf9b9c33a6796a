#!/usr/bin/env bash
# The shipped book reaches a user who has none, and never replaces a user's own book; other
# shipped files are refreshed when the build's are newer.
set -euo pipefail
script="$1"
t="$(mktemp -d)"
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/data" "$t/home"
echo shipped-book > "$t/data/K5Albero.Dat"
echo names-new > "$t/data/K5APRE.Dat"
"$script" "$t/data" "$t/home"
[ "$(cat "$t/home/K5Albero.Dat")" = shipped-book ] || { echo "no first book"; exit 1; }
# The user's book (changed, and older than the build's) and an old names file.
echo my-book > "$t/home/K5Albero.Dat"
echo names-old > "$t/home/K5APRE.Dat"
touch -d '2000-01-01' "$t/home/K5Albero.Dat" "$t/home/K5APRE.Dat"
"$script" "$t/data" "$t/home"
[ "$(cat "$t/home/K5Albero.Dat")" = my-book ] || { echo "the user's book was replaced"; exit 1; }
[ "$(cat "$t/home/K5APRE.Dat")" = names-new ] || { echo "an old shipped file was kept"; exit 1; }
# A book that is a link (even a dangling one) is the user's too.
rm "$t/home/K5Albero.Dat"
ln -s "$t/elsewhere" "$t/home/K5Albero.Dat"
"$script" "$t/data" "$t/home"
[ -L "$t/home/K5Albero.Dat" ] && [ ! -e "$t/elsewhere" ] || { echo "a linked book was replaced"; exit 1; }
echo ok
