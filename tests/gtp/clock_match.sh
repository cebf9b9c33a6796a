#!/usr/bin/env bash
# KELPO at level 0 under the referee with SECONDS a side, against each OPPONENT in turn
# ("self", or "rhino" for gtp-rhino): every game must end on the board, never on time, by a
# resignation or by a move the referee refuses.
# usage: clock_match.sh KELPO_CLI DATA_DIR SECONDS OPPONENT...
set -euo pipefail
cli=$1 data=$2 seconds=$3
shift 3
referee="$(dirname "$0")/../../tools/match/gtp_referee.py"
kelpo="$cli --dir $data gtp --level 0"
status=0
for opponent in "$@"; do
  case $opponent in
    self) other=$kelpo games=1 ;;
    rhino)
      other=$(command -v gtp-rhino || echo /usr/games/gtp-rhino)
      games=2 ;;
    *) echo "unknown opponent $opponent" >&2; exit 2 ;;
  esac
  out=$(python3 "$referee" --a "$kelpo" --b "$other" --games "$games" --time "$seconds")
  echo "$out"
  played=$(grep -c '^game .* result=[0-9]*-[0-9]* ' <<<"$out" || true)
  if [ "$played" -ne "$games" ] || ! grep -q 'lost on time: A 0, B 0$' <<<"$out"; then
    echo "FAIL: against $opponent not every game was played out within its time" >&2
    status=1
  fi
done
exit $status
