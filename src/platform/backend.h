// The two ways to run: a real window (SDL) or an in-memory screen driven by a script.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kelpo {

// Owns the devices of its Platform; the Platform stays valid as long as the backend lives. Its
// serial ports may be replaced by others that outlive it.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual DevicePlatform& platform() = 0;
    // The screen as shown, as PNG (or PCX for a ".pcx" path); false on failure.
    virtual bool screenshot(const std::string& path) = 0;
};

// The SDL window at an integer scale (2 by default); nullptr with a reason in error when no
// window can be opened (no display, or a build without SDL).
std::unique_ptr<Backend> makeSdlPlatform(int scale = 2, std::string* error = nullptr);

bool sdlAvailable();  // the build has the SDL backend

}  // namespace kelpo
