/*
 * Holds the translatable texts of the probe's settings, each a catalogue key paired with its
 * English text. The Setting texts describe what a setting means and fill the Meaning of rows in
 * the settings table. The Bad and error texts are the refusals that checking a value returns. Some
 * of them carry placeholders that the refusal's arguments fill.
 */
#pragma once

// A text of the command line: its catalogue key and its English text.
struct TConfigText {
    const char* Key;
    const char* English;
};

// The texts of the settings table: what each setting means, and why a value is refused.
namespace text {
inline constexpr TConfigText SettingName{"pas.probeconfig.setting.name", "the probe's name"};
inline constexpr TConfigText SettingReconnectTime{
    "pas.probeconfig.setting.reconnecttime",
    "seconds before the probe tries to reach its server again"};
inline constexpr TConfigText SettingMode{
    "pas.probeconfig.setting.mode",
    "local: the core server of this computer; remote: the server given"};
inline constexpr TConfigText SettingServer{"pas.probeconfig.setting.server",
                                           "the core server: a host name or address, or HOST:PORT"};
inline constexpr TConfigText SettingPort{"pas.probeconfig.setting.port",
                                         "the core server's TCP port, 1 to 65535"};
inline constexpr TConfigText SettingAccessKey{"pas.probeconfig.setting.accesskey",
                                              "the access key that the core server expects"};
inline constexpr TConfigText SettingGId{
    "pas.probeconfig.setting.gid",
    "the probe's global identity; change it only to replace another probe"};
inline constexpr TConfigText SettingOutgoingIp{
    "pas.probeconfig.setting.outgoingip",
    "the address of monitoring requests: auto, or one of this computer's"};
inline constexpr TConfigText SettingDataPath{"pas.probeconfig.setting.datapath",
                                             "the folder of the probe's data"};
inline constexpr TConfigText SettingLanguage{
    "pas.probeconfig.setting.language",
    "the language of the tools: its name, or its file in the language folder"};
// Given for a port passed on its own through set, whose limits are 1 to 65535; an out-of-range
// port from a settings file gets BadWholeNumber with 0 and 65535 instead.
inline constexpr TConfigText BadPort{"pas.probeconfig.error.port",
                                     "Expected a port number from 1 to 65535."};
// Matches the reconnect time's set limits, 0 to the largest signed 32-bit number.
inline constexpr TConfigText BadReconnectTime{
    "pas.probeconfig.error.reconnecttime",
    "Expected a whole number of seconds from 0 to 2147483647."};
// The check lowercases the value first, so "Remote" is taken.
inline constexpr TConfigText BadMode{"pas.probeconfig.error.mode", "Expected local or remote."};
// Also given for an empty host before a colon, as in ":80".
inline constexpr TConfigText BadServer{
    "pas.probeconfig.error.server",
    "Expected a host name or address without blanks, or HOST:PORT with a port from 1 to "
    "65535."};
inline constexpr TConfigText BadAddress{"pas.probeconfig.error.address",
                                        "Expected auto or an IPv4 address such as 192.168.0.5."};
// A hash out of range gets this text even from a settings file, where other numbers get
// BadWholeNumber.
inline constexpr TConfigText BadHash{"pas.probeconfig.error.hash",
                                     "Expected a whole number from 0 to 4294967295."};
inline constexpr TConfigText BadId{"pas.probeconfig.error.id",
                                   "Expected a whole number from -2147483648 to 2147483647."};
inline constexpr TConfigText SettingId{"pas.probeconfig.setting.id",
                                       "the probe's number at its core server"};
// Returned for any non-number value that holds a byte below 0x20 or the byte 0x7F.
inline constexpr TConfigText ControlCharacter{
    "pas.probeconfig.error.control", "Control characters (tabs, line breaks) cannot be stored."};
inline constexpr TConfigText BadGId{
    "pas.probeconfig.error.gid", "Expected a GID such as {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}."};
inline constexpr TConfigText PathNotAbsolute{
    "pas.probeconfig.error.pathnotabsolute",
    "Expected a full path: a drive (C:\\...) or a network share (\\\\server\\share)."};
// %0:s and %1:s take the minimum and the maximum, in that order, of the settings file's limits.
inline constexpr TConfigText BadWholeNumber{"pas.probeconfig.error.wholenumber",
                                            "Expected a whole number from %0:s to %1:s."};
inline constexpr TConfigText SettingsBusy{
    "pas.probeconfig.refused.busy",
    "Another program is changing the probe's settings; nothing was saved. Try again."};
inline constexpr TConfigText NotInCodePage{
    "pas.probeconfig.error.codepage",
    "Holds a character that this computer's code page (%s) cannot store."};
inline constexpr TConfigText NoKeyOnInput{
    "pas.probeconfig.error.nokeyoninput",
    "access-key=- reads the key from standard input, which ended before a line."};
} // namespace text
