#!/usr/bin/env bash
# Redraws the pictures of this folder from a build (default ./build): the screens the program
# draws, from kelpo --headless in a scratch folder with the shipped data (the first start's help
# closed with Esc first); the analysis and database screens composed from the archive, the sheet of
# every picture, by the picture tests; and the font sheet of docs/ by its tool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build"/data/* "$work"/

run() {  # NAME: the script on stdin, its shot NAME.png kept here
    cat > "$work/$1.script"
    rm -f "$work/K5Config.Dat"
    (cd "$work" && "$build/src/app/kelpo" --headless --script "$1.script" --dir "$work")
    cp "$work/$1.png" "$here/$1.png"
}

run first_run <<'S'
wait 3
shot first_run.png
quit
S
run startup <<'S'
wait 3
key esc
wait 3
shot startup.png
quit
S
run record <<'S'
wait 3
key esc
wait 3
type f5
type d6
type c3
type d3
type c4
key ctrl+f1
wait 3
shot record.png
quit
S
run setup <<'S'
wait 3
key esc
wait 3
type f5
type d6
type c3
key ctrl+f2
wait 3
shot setup.png
quit
S
KELPO_DOCS_DIR="$here/.." "$build/tests/pictures/test_pictures" --gtest_filter='DocsScreens.*' >/dev/null
KELPO_DOCS_DIR="$here" "$build/tests/e2e/test_e2e" --gtest_filter='*StripDocs*' >/dev/null
"$build/tools/docs/kelpo-font-sheet" "$here/../font.png"
