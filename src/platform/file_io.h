// Whole-file reads with a size cap: the one bounded reader of src/base, for the platform's
// callers.
#pragma once

#include "base/file_read.h"
