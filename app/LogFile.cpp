/*
 * Reads the probe's log whole, then follows it. ReadProbeLog fills a TLogPosition, and each
 * FollowProbeLog call reads on from that position's offset, advancing it or replacing it when the
 * file has shrunk. Both open the file with the same sharing, so the running service can keep
 * writing to it.
 */
#include "LogFile.h"

#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/QelError.h"
#include "platform/SystemErrorText.h"
#include "translation/DorTranslation.h"

namespace {
constexpr std::uint32_t ProbeShareMode = files::ShareRead | files::ShareWrite | files::ShareDelete;

// Cuts the bytes at their first NUL, where the text ends; true when there was one.
bool CutAtNul(std::string& bytes) {
    // Only the first NUL counts: "ab\0cd\0" becomes "ab".
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string::npos) return false;
    bytes.resize(nul);
    return true;
}
} // namespace

std::string ProbeLogFileName(const std::string& dataPathText) {
    return IncludeTrailingBackslash(dataPathText + "\\" + SystemLogsDirName) +
           "VELK Probe Log (1).log";
}

std::string ReadProbeLog(const std::string& fileName, TLogPosition& position) {
    std::string bytes;
    std::uint64_t size = 0;
    const std::uint32_t error =
        Platform().Files->ReadFileFrom(fileName, ProbeShareMode, 0, bytes, size);
    if (error != 0)
        throw EQelError(SafeFormat("Cannot open file \"%s\". %s",
                                   {fileName, SystemErrorText(*Platform().System, error)}));
    // The offset counts every byte read, including those past the NUL, so following starts at the
    // file's end: a 100-byte file with a NUL at 60 shows 60 bytes, with Offset 100 and Ended true.
    position = {fileName, bytes.size(), false};
    position.Ended = CutAtNul(bytes);
    return bytes;
}

TLogUpdate FollowProbeLog(TLogPosition& position) {
    std::string bytes;
    std::uint64_t size = 0;
    if (Platform().Files->ReadFileFrom(position.FileName, ProbeShareMode, position.Offset, bytes,
                                       size) != 0)
        return {};
    // A file now shorter than what was read is read again from its start; if that fails, the old
    // position stays.
    if (size < position.Offset) {
        TLogPosition reread;
        try {
            bytes = ReadProbeLog(position.FileName, reread);
        } catch (const EQelError&) {
            return {};
        }
        position = reread;
        return {TLogChange::Reloaded, std::move(bytes)};
    }
    if (position.Ended || bytes.empty()) return {};
    position.Offset += bytes.size();
    position.Ended = CutAtNul(bytes);
    if (bytes.empty()) return {};
    return {TLogChange::Appended, std::move(bytes)};
}
