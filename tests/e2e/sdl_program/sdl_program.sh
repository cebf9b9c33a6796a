#!/usr/bin/env bash
# The real program in its window under Xvfb, started in its own working directory as ./run
# starts it: the first start's help closed with Esc, auto-save switched on, a move clicked,
# the window's close button, the exit question answered. The configuration auto-save wrote
# shows the move; the swap file is gone. Exit 77 (skipped) without xvfb-run or xdotool.
set -u
kelpo="$1"; closer="$2"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/drive.sh" <<'DRIVE'
set -u
cd "$1" && "$2" &
pid=$!
for _ in $(seq 50); do w=$(xdotool search --name 'KELPO 5.3' 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.2; done
[ -n "${w:-}" ] || { echo "no window"; kill $pid; exit 1; }
sleep 1
xdotool windowfocus --sync "$w"
xdotool key Escape; sleep 0.5            # the help of the first start
xdotool key alt+F10; sleep 0.5           # auto-save on
xdotool mousemove --window "$w" 676 440 click 1; sleep 1   # f5 at scale 2
"$3" close "KELPO 5.3" || { echo "close request not sent"; kill $pid; exit 1; }
sleep 1
xdotool key s
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
if kill -0 $pid 2>/dev/null; then echo "still running after yes"; kill $pid; exit 1; fi
wait $pid
DRIVE
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x1200x24' bash "$work/drive.sh" "$work" "$kelpo" "$closer" || exit 1
config="$work/K5Config.Dat"
[ -f "$config" ] || { echo "no configuration written"; exit 1; }
[ "$(stat -c %s "$config")" = 6646 ] || { echo "configuration of the wrong size"; exit 1; }
index=$(od -An -t d2 -j 28 -N 2 "$config" | tr -d ' ')
move=$(od -An -t d2 -j 5290 -N 2 "$config" | tr -d ' ')
[ "$index" = 1 ] && [ "$move" = 37 ] || { echo "expected f5 played: index $index move $move"; exit 1; }
[ ! -e "$work/K5\$\$\$\$\$\$.SWP" ] || { echo "swap file left"; exit 1; }
echo "sdl program ok"
