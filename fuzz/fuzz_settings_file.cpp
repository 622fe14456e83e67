// Reads any bytes as a settings file of VELKProbeConfig: the JSON reader must refuse them with a
// position or read them so that writing and reading again gives the same document.
#include "cli/Json.h"
#include "cli/SettingsFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TJsonError error;
    const auto document = ParseJson(bytes, error);
    if (!document) {
        if (error.Problem == TJsonProblem::None || error.Line == 0 || error.Column == 0)
            __builtin_trap();
        return 0;
    }
    const std::string written = WriteJson(*document);
    const auto again = ParseJson(written, error);
    if (!again || WriteJson(*again) != written) __builtin_trap();
    TSettingsChange change;
    bool identitySkipped = false;
    (void)ChangeFromFile("fuzz.json", bytes, true, change, identitySkipped);
    return 0;
}
