// The output commands and the name dialogs: the output type, the PCX picture and the ASCII
// listing (2340, 2350, 2360), the opening by name, the notes and the two player names
// (2381..2384). The dialogs module plugs its handlers in here.
#include "board/tables.h"
#include "control/command_table.h"
#include "control/session.h"

namespace kelpo::commands {

void output(Session&, Command code) {
    // The file and name dialogs need the room of the large tables; the pass rebuilds them.
    if (code == Command::SavePicture || code == Command::SaveListing ||
        inRun(code, Command::OpeningByName, 4)) {
        releaseEdgeValues();
        releaseRowMoves();
        releaseNeighbourCounts();
    }
}

}  // namespace kelpo::commands
