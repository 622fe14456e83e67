#pragma once

#include "ProbeDefaults.h"
#include "QelOptionsProbe.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

// The edit of the probe settings that a front end hands in when it applies them: the window from
// its fields, the command line from its arguments. Both run the same checks in the same order
// and so accept and refuse the same input with the same words.

// The fields a check can refuse.
enum class TProbeField { AccessKey, GId, Server, Name, DataPath };

// One check: the field it refuses, and its message as a catalogue key with the English text.
struct TProbeCheck {
    TProbeField Field;
    const char* Key;
    const char* English;
};

namespace probecheck {
inline constexpr TProbeCheck PasswordMismatch{
    TProbeField::AccessKey, "pas.probeadmin.passwordnomatch",
    "Access key and confirmation do not match. Please re-enter!"};
inline constexpr TProbeCheck EmptyGId{TProbeField::GId, "pas.probeadmin.entergid",
                                      "Please enter a GID."};
inline constexpr TProbeCheck EmptyServer{TProbeField::Server, "pas.probeadmin.enterserver",
                                         "Please enter a server to connect the probe to."};
inline constexpr TProbeCheck LoopbackServer{
    TProbeField::Server, "pas.probeadmin.127nogood",
    "You have entered 127.0.0.1 as IP for a Remote Core connection. Please enter a different "
    "IP."};
inline constexpr TProbeCheck EmptyName{TProbeField::Name, "pas.probeadmin.entername",
                                       "Please enter a name for the probe."};
inline constexpr TProbeCheck EmptyDataPath{TProbeField::DataPath, "pas.probeadmin.enterpath",
                                           "Please enter a path for data storage."};
} // namespace probecheck

// The checks in the order they run.
inline constexpr std::array<TProbeCheck, 6> ProbeChecks{
    probecheck::PasswordMismatch, probecheck::EmptyGId,  probecheck::EmptyServer,
    probecheck::LoopbackServer,   probecheck::EmptyName, probecheck::EmptyDataPath};

struct TProbeEdit {
    // The access key as typed; none keeps the stored hash.
    std::optional<std::string> AccessKey;
    std::string AccessKeyConfirmation;
    std::string GId;
    // Only an editable GID must not be empty.
    bool GIdEditable = false;
    bool IsLocalProbe = true;
    // Kept in local mode too, where it is not checked.
    std::string Server;
    std::string ServerPort;
    // AutomaticLocalIP for the automatic choice.
    std::string LocalIP = AutomaticLocalIP;
    std::string Name;
    std::string DataPath;
    // Not a whole number: 300.
    std::string ReconnectTime;
    // None keeps the stored language.
    std::optional<std::string> LanguageFile;
};

// Tells whether a data directory other than the stored one is adopted (true) or the old one kept
// (false): the window asks the administrator, the command line decides by its options.
using TDataPathDecision =
    std::function<bool(const std::string& oldPath, const std::string& newPath)>;

// Runs the checks in their order and applies each field to the record once the checks before it
// have passed, so a refused edit leaves the earlier fields applied (nothing is saved here).
// Returns the first check that refused, or none when the whole edit was applied.
std::optional<TProbeCheck> ApplyProbeEdit(const TProbeEdit& edit, TQelOptionsProbe& settings,
                                          const TDataPathDecision& adoptDataPath);
