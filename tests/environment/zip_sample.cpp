// Writes a zip of stored, deflated and empty entries for another reader to check.
#include "environment/ZipWriter.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string log;
    for (int i = 0; log.size() < 2000000; ++i)
        log += "line " + std::to_string(i) + " of the probe's log\r\n";
    TZipWriter writer({2026, 12, 12, 23, 10, 58});
    writer.Add("report.txt", "Probe: probe-1\r\n", TZipWriter::TMethod::Deflated);
    writer.Add("empty.txt", "", TZipWriter::TMethod::Deflated);
    writer.Add("stored.txt", "stored as it is", TZipWriter::TMethod::Stored);
    writer.Add("logs/probe.log", log, TZipWriter::TMethod::Deflated);
    std::ofstream(argv[1], std::ios::binary) << writer.Finish();
    return 0;
}
