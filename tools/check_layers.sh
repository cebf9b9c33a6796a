#!/usr/bin/env bash
# The dependency arrows: base needs nothing but the standard library; the core (board, search,
# book) knows nothing of the screen, the platform or the game control; the screen knows nothing
# of the game control, nor the devices of the screen; and only the SDL backend of the platform
# includes SDL.
set -u
cd "$(dirname "$0")/.."
status=0
bad=$(grep -rnE '#include *[<"](screen|platform|control|archive|devices)/' src/board src/search src/book 2>/dev/null)
if [ -n "$bad" ]; then echo "core includes the outer layers:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include *[<"](board|search|book|archive|screen|devices|control|platform|app)/' src/base 2>/dev/null)
if [ -n "$bad" ]; then echo "base includes a subsystem:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include *[<"](search|book|archive|screen|devices|control|platform)/' src/board 2>/dev/null)
if [ -n "$bad" ]; then echo "board includes another subsystem:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include *[<"]control/' src/screen 2>/dev/null)
if [ -n "$bad" ]; then echo "screen includes the game control:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include *[<"]screen/' src/devices 2>/dev/null)
if [ -n "$bad" ]; then echo "devices include the screen:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include *[<"]SDL' src tests tools 2>/dev/null | grep -v '^src/platform/sdl')
if [ -n "$bad" ]; then echo "SDL included outside src/platform/sdl*:"; echo "$bad"; status=1; fi
[ $status -eq 0 ] && echo "layers ok"
exit $status
