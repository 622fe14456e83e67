/*
 * Declares the command line's texts, each a catalogue key paired with its English text, and the
 * two Tr functions that turn them into output. Every key starts with pas.probeconfig, followed by
 * a group such as usage, error, refused or json. The English texts carry placeholders: %s for a
 * single argument, and %0:s, %1:s and so on for numbered ones, which the argument list given to Tr
 * fills. The texts are inline constexpr, so each is a single object shared by every file that
 * includes this header.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

// The command line's own texts: catalogue keys with their English texts.
struct TConfigText {
    // In the texts below, both members point at string literals, so a TConfigText owns no memory
    // and is cheap to copy.
    const char* Key;
    const char* English;
};

// The text in the catalogue's language; filled with SafeFormat when given arguments.
std::string Tr(const TConfigText& text);
// Arguments go by position. ParseCommandLine passes {name, command} for OptionNotFor, so the order
// of a call's list must match the placeholder numbers.
std::string Tr(const TConfigText& text, const std::vector<std::string>& args);

namespace text {
// Usage.
inline constexpr TConfigText UsageTitle{
    "pas.probeconfig.usage.title",
    "VELKProbeConfig %s: configures the VELK probe and its service without a window."};
// The usage headings hold no placeholders, so they need no arguments.
inline constexpr TConfigText UsageLine{"pas.probeconfig.usage.usage", "Usage:"};
inline constexpr TConfigText UsageCommands{"pas.probeconfig.usage.commands", "Commands:"};
// The heading for the settings that set accepts; test-connection has its own heading,
// UsageTestSettings.
inline constexpr TConfigText UsageSettings{"pas.probeconfig.usage.settings",
                                           "Settings of set (NAME=VALUE):"};
inline constexpr TConfigText UsageOptions{"pas.probeconfig.usage.options", "Options:"};
inline constexpr TConfigText UsageExitCodes{"pas.probeconfig.usage.exitcodes", "Exit codes:"};
// Refers to the help command, which CommandRows lists with the operand [COMMAND].
inline constexpr TConfigText UsageMore{"pas.probeconfig.usage.more",
                                       "Run \"VELKProbeConfig help COMMAND\" for one command."};
// The command descriptions, which CommandRows pairs with the command names; CommandRows, not this
// list, sets the order of the usage.
inline constexpr TConfigText CommandShow{"pas.probeconfig.command.show",
                                         "Shows the stored settings and the state of the service."};
inline constexpr TConfigText CommandSet{
    "pas.probeconfig.command.set",
    "Checks and saves the settings given; when one is refused, nothing is saved."};
// The six actions named here match the operand text status|install|uninstall|start|stop|restart
// that CommandRows gives service; NoServiceVerb lists the same six.
inline constexpr TConfigText CommandService{
    "pas.probeconfig.command.service",
    "Shows, installs, removes, starts, stops or restarts the probe service."};
inline constexpr TConfigText CommandExport{"pas.probeconfig.command.export",
                                           "Writes the settings to a JSON file."};
// Import reads what export writes; NotSettingsFile is the refusal for a file whose "format" member
// is missing or different.
inline constexpr TConfigText CommandImport{
    "pas.probeconfig.command.import", "Checks and saves the settings of a file written by export."};
// test-connection and help are the two commands whose operands are in brackets; with no settings
// given, test-connection tests the stored ones.
inline constexpr TConfigText CommandTestConnection{
    "pas.probeconfig.command.testconnection",
    "Tests the connection to the core server that the stored settings name, or that the "
    "settings given name, without saving anything."};
// Declared beside the test-connection description, although its key is in the usage group.
inline constexpr TConfigText UsageTestSettings{
    "pas.probeconfig.usage.testsettings",
    "Settings of test-connection (NAME=VALUE), tested instead of the stored ones:"};
// Leaves out the access key; CommandRows gives this command the operand FILE.zip.
inline constexpr TConfigText CommandSupportBundle{
    "pas.probeconfig.command.supportbundle",
    "Writes one zip for support: a report, the settings without the access key, the probe's "
    "logs and the language file."};
inline constexpr TConfigText CommandHelp{"pas.probeconfig.command.help",
                                         "Shows this text, or the text of one command."};
// The descriptions of the NAME=VALUE settings; the ranges they state match the error texts below,
// e.g. SettingPort's 1 to 65535 and BadPort.
inline constexpr TConfigText SettingName{"pas.probeconfig.setting.name", "the probe's name"};
inline constexpr TConfigText SettingReconnectTime{
    "pas.probeconfig.setting.reconnecttime",
    "seconds before the probe tries to reach its server again"};
// Only two values, the same two that BadMode expects.
inline constexpr TConfigText SettingMode{
    "pas.probeconfig.setting.mode",
    "local: the core server of this computer; remote: the server given"};
// The server may carry its own port; PortConflict covers a HOST:PORT whose port differs from the
// port setting.
inline constexpr TConfigText SettingServer{"pas.probeconfig.setting.server",
                                           "the core server: a host name or address, or HOST:PORT"};
inline constexpr TConfigText SettingPort{"pas.probeconfig.setting.port",
                                         "the core server's TCP port, 1 to 65535"};
inline constexpr TConfigText SettingAccessKey{"pas.probeconfig.setting.accesskey",
                                              "the access key that the core server expects"};
// The key ends in gid; OptionWithIdentity and IdentityKept refer to the same identity as GID.
inline constexpr TConfigText SettingGId{
    "pas.probeconfig.setting.gid",
    "the probe's global identity; change it only to replace another probe"};
// BadAddress and NotLocalAddress are the refusals for a malformed address and for one that does
// not belong to this computer.
inline constexpr TConfigText SettingOutgoingIp{
    "pas.probeconfig.setting.outgoingip",
    "the address of monitoring requests: auto, or one of this computer's"};
inline constexpr TConfigText SettingDataPath{"pas.probeconfig.setting.datapath",
                                             "the folder of the probe's data"};
// When the name matches no language, UnknownLanguage lists the folder and the languages found
// there.
inline constexpr TConfigText SettingLanguage{
    "pas.probeconfig.setting.language",
    "the language of the tools: its name, or its file in the language folder"};
// The option descriptions, which OptionRows pairs with their spellings. The commands named in
// parentheses agree with CommandRows: set and import take --create-data-path and --close-window,
// import takes --with-identity, and service takes --restart-computer.
inline constexpr TConfigText OptionJson{"pas.probeconfig.option.json",
                                        "one JSON object on standard output, also for errors"};
inline constexpr TConfigText OptionCreateDataPath{
    "pas.probeconfig.option.createdatapath",
    "creates a data folder that does not exist (set, import)"};
// With this option, EnsureNoAdminWindow posts the registered close message to the window; without
// it, it refuses with WindowOpen.
inline constexpr TConfigText OptionCloseWindow{
    "pas.probeconfig.option.closewindow",
    "closes an open administration window first, without saving it (set, import)"};
inline constexpr TConfigText OptionWithIdentity{
    "pas.probeconfig.option.withidentity", "takes the Id and the GID from the file too (import)"};
inline constexpr TConfigText OptionRestartComputer{
    "pas.probeconfig.option.restartcomputer",
    "restarts the computer when a removal needs it (service uninstall)"};
// --help and --version have rows in OptionRows, and Takes accepts them for every command, as it
// does --json.
inline constexpr TConfigText OptionHelp{"pas.probeconfig.option.help", "shows this text"};
inline constexpr TConfigText OptionVersion{"pas.probeconfig.option.version", "shows the version"};
// The exit code descriptions; ExitDone also covers a run that changes nothing, the case NoChange
// reports.
inline constexpr TConfigText ExitDone{"pas.probeconfig.exit.done",
                                      "done, also when nothing had to change"};
// Covers the refusals below, among them WindowOpen, which EnsureNoAdminWindow returns with
// TExitCode::Refused.
inline constexpr TConfigText ExitRefused{
    "pas.probeconfig.exit.refused",
    "refused: a check refused the input, or the administration window is open"};
// Covers the usage errors and the file and JSON texts below; UsageFailure gives every TUsageError
// the code TExitCode::Usage.
inline constexpr TConfigText ExitUsage{
    "pas.probeconfig.exit.usage",
    "usage error: an unknown command, option or setting, a malformed value, or a file "
    "that cannot be read, written or understood"};
inline constexpr TConfigText ExitRegistry{
    "pas.probeconfig.exit.registry",
    "registry error: the settings cannot be read or written (writing them needs "
    "administrator rights)"};
inline constexpr TConfigText ExitService{"pas.probeconfig.exit.service",
                                         "a service operation failed or timed out"};
inline constexpr TConfigText ExitUnreachable{
    "pas.probeconfig.exit.unreachable",
    "not reachable: the connection test did not reach the core server (test-connection)"};

// Usage errors.
inline constexpr TConfigText NoCommand{"pas.probeconfig.error.nocommand", "No command given."};
// The quoted %s is the command as typed, since ParseCommandLine passes line.Command.
inline constexpr TConfigText UnknownCommand{"pas.probeconfig.error.unknowncommand",
                                            "Unknown command \"%s\"."};
// Receives the argument as typed, e.g. --jsn, which is also the TUsageError's Argument.
inline constexpr TConfigText UnknownOption{"pas.probeconfig.error.unknownoption",
                                           "Unknown option \"%s\"."};
// ParseCommandLine passes {name, line.Command}, so %0:s is the option as typed and %1:s the
// command: "The option --close-window does not apply to show."
inline constexpr TConfigText OptionNotFor{"pas.probeconfig.error.optionnotfor",
                                          "The option %0:s does not apply to %1:s."};
inline constexpr TConfigText Unexpected{"pas.probeconfig.error.unexpected",
                                        "Unexpected argument \"%s\"."};
// Errors in the NAME=VALUE operands; NotAssignment and GivenTwice have no placeholder, so the text
// alone does not say which operand is meant.
inline constexpr TConfigText NoSettings{"pas.probeconfig.error.nosettings",
                                        "Give at least one NAME=VALUE."};
inline constexpr TConfigText NotAssignment{"pas.probeconfig.error.notassignment",
                                           "Expected NAME=VALUE."};
inline constexpr TConfigText UnknownSetting{"pas.probeconfig.error.unknownsetting",
                                            "Unknown setting. The settings are: %s"};
inline constexpr TConfigText GivenTwice{"pas.probeconfig.error.giventwice",
                                        "Given more than once."};
inline constexpr TConfigText NoServiceVerb{
    "pas.probeconfig.error.noserviceverb",
    "Expected one of status, install, uninstall, start, stop, restart."};
// Fits export, import and support-bundle, the commands whose operand is a file.
inline constexpr TConfigText NoFile{"pas.probeconfig.error.nofile", "%s needs the name of a file."};
// The range of a nonzero 16-bit unsigned number.
inline constexpr TConfigText BadPort{"pas.probeconfig.error.port",
                                     "Expected a port number from 1 to 65535."};
// 0 to 2147483647 is the nonnegative range of a 32-bit signed integer.
inline constexpr TConfigText BadReconnectTime{
    "pas.probeconfig.error.reconnecttime",
    "Expected a whole number of seconds from 0 to 2147483647."};
inline constexpr TConfigText BadMode{"pas.probeconfig.error.mode", "Expected local or remote."};
inline constexpr TConfigText BadServer{
    "pas.probeconfig.error.server",
    "Expected a host name or address without blanks, or HOST:PORT with a port from 1 to "
    "65535."};
// %0:s is the port inside the server value and %1:s the port setting, e.g. server=host:81 with
// port=80.
inline constexpr TConfigText PortConflict{"pas.probeconfig.error.portconflict",
                                          "The server names port %0:s, but port is %1:s."};
inline constexpr TConfigText BadAddress{"pas.probeconfig.error.address",
                                        "Expected auto or an IPv4 address such as 192.168.0.5."};
// BadHash spans the full 32-bit unsigned range and BadId the full 32-bit signed range.
inline constexpr TConfigText BadHash{"pas.probeconfig.error.hash",
                                     "Expected a whole number from 0 to 4294967295."};
inline constexpr TConfigText BadId{"pas.probeconfig.error.id",
                                   "Expected a whole number from -2147483648 to 2147483647."};
// Text values must be in double quotes, which tells them apart from numbers.
inline constexpr TConfigText BadTextOrNumber{"pas.probeconfig.error.textornumber",
                                             "Expected a number or a text in double quotes."};

// Refusals.
inline constexpr TConfigText NotLocalAddress{
    "pas.probeconfig.refused.address",
    "%0:s is not an address of this computer. Its addresses: %1:s"};
// These refusals depend on the state of this computer, not on the text alone: its addresses, its
// language folder and its folders.
inline constexpr TConfigText AddressLookup{"pas.probeconfig.refused.addresslookup",
                                           "This computer's addresses could not be read: %s"};
inline constexpr TConfigText UnknownLanguage{"pas.probeconfig.refused.language",
                                             "No such language in %0:s. The languages: %1:s"};
inline constexpr TConfigText PathEmpty{"pas.probeconfig.refused.pathempty",
                                       "An empty text is no path."};
// Names the option that lifts this refusal; once that option is given, a failed creation gives
// PathNotCreated instead.
inline constexpr TConfigText PathMissing{
    "pas.probeconfig.refused.pathmissing",
    "The folder %s does not exist. Give --create-data-path to create it."};
inline constexpr TConfigText PathNotCreated{"pas.probeconfig.refused.pathnotcreated",
                                            "The folder %s could not be created."};
// EnsureNoAdminWindow returns this with no arguments when --close-window is not given.
inline constexpr TConfigText WindowOpen{
    "pas.probeconfig.refused.windowopen",
    "The administration window is open on this computer, and its Ok would overwrite the "
    "change. Close it, or give --close-window."};
// EnsureNoAdminWindow writes this to standard error, followed by a newline, before it starts
// posting the close message.
inline constexpr TConfigText WindowClosing{"pas.probeconfig.refused.windowclosing",
                                           "Closing the administration window ..."};
// EnsureNoAdminWindow passes AdminWindowCloseSeconds as text, so with 15 it reads "within 15
// seconds".
inline constexpr TConfigText WindowNotClosed{
    "pas.probeconfig.refused.windownotclosed",
    "The administration window did not close within %s seconds. Nothing was saved."};

// Registry errors.
inline constexpr TConfigText LoadFailed{"pas.probeconfig.registry.load",
                                        "The probe's settings could not be read: %s"};
// SaveFailed and NoAdministrator both take the reason as %s; the second adds a hint about
// administrator rights.
inline constexpr TConfigText SaveFailed{"pas.probeconfig.registry.save",
                                        "The probe's settings could not be saved: %s"};
inline constexpr TConfigText NoAdministrator{
    "pas.probeconfig.registry.noadmin",
    "The probe's settings could not be saved: %s. Writing them needs administrator "
    "rights: run VELKProbeConfig as an administrator."};

// Results.
inline constexpr TConfigText NoChange{"pas.probeconfig.result.nochange",
                                      "No change: the settings already hold these values."};
// %s receives the changed settings; NoChange is the message when the values already match.
inline constexpr TConfigText Saved{"pas.probeconfig.result.saved", "Settings saved. Changed: %s"};
inline constexpr TConfigText SavedAsShown{"pas.probeconfig.result.savedasshown", "Settings saved."};
inline constexpr TConfigText Exported{"pas.probeconfig.result.exported", "Settings written to %s."};
// Progress lines for support-bundle; BundleWritten then takes the file as %0:s and its size in
// bytes as %1:s.
inline constexpr TConfigText BundleReport{"pas.probeconfig.bundle.report",
                                          "Collecting the report ..."};
inline constexpr TConfigText BundleWriting{"pas.probeconfig.bundle.writing", "Writing %s ..."};
inline constexpr TConfigText BundleWritten{"pas.probeconfig.bundle.written",
                                           "Support information written to %0:s (%1:s bytes)."};
inline constexpr TConfigText IdentityKept{
    "pas.probeconfig.result.identitykept",
    "This probe keeps its Id and GID; give --with-identity to take them from the file."};
// The words under the show key group for an access key that is or is not set.
inline constexpr TConfigText AccessKeySet{"pas.probeconfig.show.set", "set"};
inline constexpr TConfigText AccessKeyNotSet{"pas.probeconfig.show.notset", "not set"};
inline constexpr TConfigText Yes{"pas.probeconfig.answer.yes", "Yes"};
inline constexpr TConfigText No{"pas.probeconfig.answer.no", "No"};

// Files.
inline constexpr TConfigText FileUnreadable{"pas.probeconfig.file.read",
                                            "%0:s could not be read: %1:s"};
// %0:s is the file and %1:s the reason, as in FileUnreadable.
inline constexpr TConfigText FileUnwritable{"pas.probeconfig.file.write",
                                            "%0:s could not be written: %1:s"};
// %0:s is the file, %1:s and %2:s its line and column, and %3:s the message, such as one of the
// JSON texts below.
inline constexpr TConfigText FilePosition{"pas.probeconfig.file.position",
                                          "%0:s, line %1:s, column %2:s: %3:s"};
// Export writes a "format" member; a file that lacks it or holds another value gets this text.
inline constexpr TConfigText NotSettingsFile{
    "pas.probeconfig.file.notsettings",
    "%s holds no settings written by VELKProbeConfig export (its \"format\" is missing or "
    "another)."};
inline constexpr TConfigText JsonUtf16{
    "pas.probeconfig.json.utf16",
    "The file is in UTF-16; save it in the ANSI code page of this computer."};
inline constexpr TConfigText JsonEnd{"pas.probeconfig.json.end", "The text ends too early."};
inline constexpr TConfigText JsonValue{"pas.probeconfig.json.value", "Expected a value."};
inline constexpr TConfigText JsonName{"pas.probeconfig.json.name",
                                      "Expected a name in double quotes."};
inline constexpr TConfigText JsonColon{"pas.probeconfig.json.colon",
                                       "Expected a colon after the name."};
inline constexpr TConfigText JsonComma{"pas.probeconfig.json.comma",
                                       "Expected a comma or the closing bracket."};
inline constexpr TConfigText JsonDuplicate{"pas.probeconfig.json.duplicate",
                                           "This name occurs twice."};
inline constexpr TConfigText JsonLiteral{"pas.probeconfig.json.literal",
                                         "Expected true, false or null."};
inline constexpr TConfigText JsonNumber{"pas.probeconfig.json.number", "Malformed number."};
inline constexpr TConfigText JsonControl{"pas.probeconfig.json.control",
                                         "A control character in a text must be escaped."};
inline constexpr TConfigText JsonEscape{"pas.probeconfig.json.escape",
                                        "Unknown or malformed escape."};
inline constexpr TConfigText JsonUnsupported{
    "pas.probeconfig.json.unsupported",
    "Only \\u0001 to \\u007F can be escaped; write other characters as they are."};
// The JSON texts have no placeholders; FilePosition adds the place where the problem is.
inline constexpr TConfigText JsonDeep{"pas.probeconfig.json.deep", "Nested too deeply."};
inline constexpr TConfigText JsonTrailing{"pas.probeconfig.json.trailing",
                                          "More text after the end of the document."};
inline constexpr TConfigText JsonObject{"pas.probeconfig.json.object",
                                        "Expected an object in braces."};

// The service.
inline constexpr TConfigText StateUnknown{"pas.probeconfig.state.unknown",
                                          "The state of the %0:s could not be read: %1:s"};
// Each takes the service as %s; the "Already" texts describe a request that found the service
// already in the state asked for.
inline constexpr TConfigText ServiceAlreadyInstalled{"pas.probeconfig.service.alreadyinstalled",
                                                     "The %s is already installed."};
inline constexpr TConfigText ServiceNotInstalled{"pas.probeconfig.service.notinstalled",
                                                 "The %s is not installed."};
inline constexpr TConfigText ServiceAlreadyRunning{"pas.probeconfig.service.alreadyrunning",
                                                   "The %s is already running."};
inline constexpr TConfigText ServiceAlreadyStopped{"pas.probeconfig.service.alreadystopped",
                                                   "The %s is not running."};
inline constexpr TConfigText ServiceInstalled{"pas.probeconfig.service.installed",
                                              "The %s was installed."};
inline constexpr TConfigText ServiceRemoved{"pas.probeconfig.service.removed",
                                            "The %s was removed."};
inline constexpr TConfigText ServiceStarted{"pas.probeconfig.service.started",
                                            "The %s was started."};
inline constexpr TConfigText ServiceStopped{"pas.probeconfig.service.stopped",
                                            "The %s was stopped."};
inline constexpr TConfigText ServiceRestarted{"pas.probeconfig.service.restarted",
                                              "The %s was restarted."};
// Here %s is the service's program file, not the service itself.
inline constexpr TConfigText ServiceExeMissing{
    "pas.probeconfig.service.exemissing",
    "%s was not found, so the service cannot be installed. Please re-run the "
    "installation program."};
// Describes a removal that is not yet complete, the case --restart-computer covers: it restarts
// the computer when a removal needs it.
inline constexpr TConfigText ServiceMarkedForDelete{
    "pas.probeconfig.service.markedfordelete",
    "The %s is only marked for deletion: it goes once it has stopped, or when the computer "
    "restarts."};

} // namespace text

// Every text above, for the check of the language files.
extern const std::vector<TConfigText> AllConfigTexts;
