// Start-up and shutdown of the program, and the whole run between them.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/text_pool.h"

namespace kelpo {

struct Session;

// Printed before the graphics start, so always as the pool first holds it.
constexpr const char* OUT_OF_MEMORY_TEXT = poolText(Text::NoMemory);

// The shipped data files the working directory lacks, in the order start-up reads them. The
// program runs without them (plain screens, no help, zero edge values, no database).
std::vector<std::string> missingDataFiles();

// 1 when the main loop may start; 0 when memory ran short, after the message and the two tunes.
int startUp(Session& s);
void shutDown(Session& s);

// Start-up, the main loop, shutdown: 0 after a run, 1 when the program could not start.
int runProgram(Platform& platform);

}  // namespace kelpo
