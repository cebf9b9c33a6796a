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
echo "kelpo options ok"
