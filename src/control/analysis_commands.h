// What the pass refresh asks of the analysis side.
#pragma once

namespace kelpo {

struct Session;

// The game-analysis results panel under the status line.
void refreshResultsPanel(Session& s);

}  // namespace kelpo
