#include "platform/backend.h"

namespace kelpo {

#if !KELPO_HAVE_SDL
// This build has no window; only the headless backend runs.
std::unique_ptr<Backend> makeSdlPlatform(int, std::string* error) {
    if (error) *error = "this build has no SDL backend";
    return nullptr;
}

bool sdlAvailable() {
    return false;
}
#endif

}  // namespace kelpo
