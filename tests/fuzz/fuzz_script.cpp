// Headless input scripts on arbitrary text, then the events run against a program that only
// looks at its devices.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/headless_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kelpo::ScriptParse parsed =
        kelpo::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) return 0;
    // No file is written while fuzzing.
    std::vector<kelpo::ScriptEvent> events;
    for (const kelpo::ScriptEvent& e : parsed.events)
        if (e.kind != kelpo::ScriptEvent::Kind::Shot) events.push_back(e);
    kelpo::HeadlessBackend backend(events);
    for (int i = 0; i < 4096 && !backend.quitRequested(); ++i) {
        (void)backend.state();
        (void)backend.readKey();
        (void)backend.heldModifier();
    }
    return 0;
}
