#!/usr/bin/env bash
# The dependency arrows: base needs nothing but the standard library; the core (board, search,
# book) knows nothing of the screen, the platform or the game control; the screen knows nothing
# of the game control, nor the devices of the screen; and only the SDL backend of the platform
# includes SDL. Within src/control every include points down the floors below.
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

# The floors of src/control, from the top: a module includes only modules of the floors under
# its own (and its own header). A new module must be given its floor here.
control_floors=(
    "startup"                                          # the whole run
    "main_loop"                                        # the pass and the wait
    "command_table pass_refresh"                       # the table; the refresh of a pass
    "game_commands analysis_commands book_commands record_commands setup_commands
     database_commands output_commands link_commands settings_commands input_commands"  # handlers
    "handlers"                                         # their declarations, for the table
    "program_move analysis_screen dialogs"             # what the handlers share
    "menu_buttons link_moves strip_window"             # small pieces over the session
    "session"                                          # the game in play and the loop's state
    "configuration game_analysis position_file record_sheet opening_filter database_screen_view"
    "parking_slot game_analysis_table"
    "game_control"                                     # the plain records
)
declare -A floor
for i in "${!control_floors[@]}"; do
    for m in ${control_floors[$i]}; do floor[$m]=$i; done
done
for f in src/control/*.cpp src/control/*.h; do
    [ -e "$f" ] || continue
    m=$(basename "${f%.*}")
    if [ -z "${floor[$m]+x}" ]; then
        echo "src/control/$m has no floor in tools/check_layers.sh"; status=1; continue
    fi
    while IFS= read -r to; do
        [ "$to" = "$m" ] && continue
        if [ -z "${floor[$to]+x}" ]; then
            echo "$f includes control/$to.h, which has no floor"; status=1
        elif [ "${floor[$to]}" -le "${floor[$m]}" ]; then
            echo "$f includes control/$to.h on its own floor or above"; status=1
        fi
    done < <(grep -oE '#include *"control/[a-z_]+\.h"' "$f" | sed -E 's/.*control\/([a-z_]+)\.h"/\1/')
done

[ $status -eq 0 ] && echo "layers ok"
exit $status
