#pragma once

#include <cstdint>
#include <string>

// The probe's current log inside a data directory, as the page builds its name: the field's
// text, one backslash, the log folder and the file name.
std::string ProbeLogFileName(const std::string& dataPathText);

// Where the shown log stands in its file.
struct TLogPosition {
    std::string FileName;
    std::uint64_t Offset = 0; // bytes of the file read so far
    bool Ended = false;       // a NUL ended the text: what follows it is not shown
};

// The whole file up to its first NUL, its line ends as they are (the log view shows CR, LF and
// CR LF each as one). The probe service holds the file open for writing while it runs, so it
// is shared for reading, writing and deletion. Raises "Cannot open file ..." when it cannot be
// read.
std::string ReadProbeLog(const std::string& fileName, TLogPosition& position);

enum class TLogChange { None, Appended, Reloaded };
struct TLogUpdate {
    TLogChange Change = TLogChange::None;
    std::string Bytes; // appended, or the whole text anew
};

// What has become of the file since the position: bytes appended, nothing, or, when it has
// become shorter (a rotated log), its whole text anew. A file that cannot be read now changes
// nothing; it is read again the next time.
TLogUpdate FollowProbeLog(TLogPosition& position);
