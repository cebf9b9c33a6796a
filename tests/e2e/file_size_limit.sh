#!/usr/bin/env bash
# Under a file-size limit an oversized write is a failed write: kelpo goes on with its game and
# leaves no temporary behind, kelpo-cli says so in one line and exits 2.
set -u
kelpo="$1"
cli="$2"
fail() { echo "file_size_limit: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
# The help page saves the screen under it to the swap file, far more than 1 KB.
printf 'wait 3\nkey F1\nwait 3\nkey Esc\nwait 3\nkey Esc\n' >"$work/script.txt"
# What the limited processes print goes through pipes, which the limit does not touch.
out=$( (ulimit -f 1 && cd "$work" && "$kelpo" --headless --dir "$work/run" --script script.txt) 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "kelpo under ulimit -f ended with $rc: $out"
left=$(find "$work/run" -name '*.tmp' -o -name '*.SWP' | head -1)
[ -z "$left" ] || fail "left behind: $left"
err=$( (ulimit -f 0 && "$cli" --dir "$work/run" book create --book "$work/run/new.Dat") 2>&1)
rc=$?
[ $rc -eq 2 ] || fail "kelpo-cli under ulimit -f ended with $rc"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "kelpo-cli said: $err"
[ ! -e "$work/run/new.Dat" ] || fail "a cut book was left"
echo "file size limit ok"
