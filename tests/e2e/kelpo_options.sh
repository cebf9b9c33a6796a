#!/usr/bin/env bash
# kelpo's options: usage and exit code 2 for a bad one; a headless script run in its working
# directory, exit 0, the shot written there.
set -u
kelpo="$1"
fail() { echo "kelpo_options: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bad in "--bogus" "--scale 0" "--scale 9" "--scale x" "--script" "--dir $work/missing"; do
  # shellcheck disable=SC2086
  "$kelpo" $bad >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] || fail "'$bad' gave exit $rc"
  grep -q "usage: kelpo\|kelpo:" "$work/err" || fail "'$bad' said nothing on stderr"
done
"$kelpo" --help >"$work/out" 2>&1 || fail "--help failed"
grep -q -- "--headless" "$work/out" || fail "--help lists no options"
"$kelpo" --version | grep -q "KELPO 5.3" || fail "--version"
mkdir "$work/run"
printf 'wait 3\nkey Esc\nshot board.png\n' >"$work/script.txt"
(cd "$work" && "$kelpo" --headless --dir "$work/run" --script script.txt) || fail "headless run failed"
[ -s "$work/run/board.png" ] || fail "the shot is not in the working directory"
[ -s "$work/run/K5Albero.Dat" ] || fail "no book created"
# Without its data files the program says so in one line, naming each, and runs all the same.
(cd "$work" && HOME=/home/someone XDG_DATA_HOME= "$kelpo" --headless --dir "$work/run" \
  --script script.txt) 2>"$work/err" || fail "run without data files failed"
[ "$(wc -l <"$work/err")" = 1 ] || fail "expected one line on stderr: $(cat "$work/err")"
for f in K5Bordi.Dat K5PCX.Dat K5THOR.DBA K5Frasi.dat K5HELP.Dat K5APRE.Dat /home/someone/.local/share/kelpo; do
  grep -qF "$f" "$work/err" || fail "the line does not name $f: $(cat "$work/err")"
done
touch "$work/run/K5Bordi.Dat" "$work/run/K5PCX.Dat" "$work/run/K5THOR.DBA" "$work/run/K5Frasi.dat" \
  "$work/run/K5HELP.Dat"
(cd "$work" && "$kelpo" --headless --dir "$work/run" --script script.txt) 2>"$work/err"
[ "$(cat "$work/err")" = "kelpo: missing in the working directory: K5APRE.Dat; ./run puts them in ${XDG_DATA_HOME:-$HOME/.local/share}/kelpo and starts the program there" ] \
  || fail "one missing file: $(cat "$work/err")"
echo "kelpo options ok"
