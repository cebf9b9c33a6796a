// What the main loop asks of the analysis side each pass.
#pragma once

namespace kelpo {

struct Session;

// The game-analysis results panel under the status line.
void refreshResultsPanel(Session& s);

}  // namespace kelpo
