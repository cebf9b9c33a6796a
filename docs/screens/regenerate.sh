#!/usr/bin/env bash
# Redraws the pictures of this folder from a build (default ./build). The screens are the
# program's own, from kelpo --headless in a fresh working directory that holds the shipped data
# files and whatever the scripts save there (the first start's help closed with Esc first); the
# help pages, the displays, the strip screens and the sheet of every picture come from the tests
# that draw them, the font sheet of docs/ from its tool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/kelpo"
mkdir "$home"
cp "$build"/data/* "$home"/

run() {  # NAME: the script on stdin, its shot NAME.png kept here
    cat > "$work/$1.script"
    rm -f "$home/K5Config.Dat"
    (cd "$work" && "$build/src/app/kelpo" --headless --script "$1.script" --dir "$home" 2>/dev/null)
    mv "$home/$1.png" "$here/$1.png"
}

# The opening of a database game, one move a line.
moves() {
    local game=e6f6c4c3g6b4b3e3f3g7b5g5f5g3h5a5d3h4g2d6e2b6g4h6
    for ((i = 0; i < ${#game}; i += 2)); do echo "type ${game:i:2}"; done
}
names() {
    printf 'key ctrl+f10\nwait 3\ntype Torneo di Natale\nkey enter\n'
    printf 'key ctrl+f11\nwait 3\ntype Verdi\nkey enter\n'
    printf 'key ctrl+f12\nwait 3\ntype Neri\nkey enter\n'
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
# The text diagram saved twice, then shown again with the first name typed.
run output-ascii <<S
wait 3
key esc
wait 3
$(moves)
$(names)
key ctrl+f6
wait 3
type partita1.txt
key enter
key ctrl+f6
wait 3
type partita2.txt
key enter
key ctrl+f6
wait 3
type partita
shot output-ascii.png
key esc
key esc
quit
S
run file-dialog <<'S'
wait 3
key esc
wait 3
key ctrl+f3
wait 3
type p
wait 3
shot file-dialog.png
key esc
key esc
quit
S
run output-pcx <<S
wait 3
key esc
wait 3
$(moves)
$(names)
key ctrl+f5
wait 3
type partita1
key enter
key ctrl+f5
wait 3
type partita
shot output-pcx.png
key esc
key esc
quit
S
KELPO_DOCS_DIR="$here/.." "$build/tests/pictures/test_pictures" --gtest_filter='DocsScreens.*' >/dev/null
KELPO_DOCS_DIR="$here/.." "$build/tests/screen/test_screen" \
  --gtest_filter='HelpPictures.*:DocsPictures.*' >/dev/null
KELPO_DOCS_DIR="$here" "$build/tests/e2e/test_e2e" --gtest_filter='*StripDocs*:*DocsScreens*' >/dev/null
"$build/tools/docs/kelpo-font-sheet" "$here/../font.png"
