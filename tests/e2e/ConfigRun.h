/*
 * Runs a command line as a script would and collects what it did. RunProgram puts the given input
 * in a file of WorkDir and starts the command with that file and two fresh output files as its
 * standard streams, with WorkDir as its current folder. It then waits and reads the exit code and
 * both outputs into a TRun. Every call reuses the same three files, so calls must not overlap.
 */
#pragma once

// Runs the installed VELKProbeConfig, or a command line that runs it, as a script would: its
// standard streams in files of the work folder, its exit code read inside the prefix.
#include "ProductSession.h"

#include <fstream>
#include <sstream>
#include <string>

inline const std::string WorkDir = "C:\\velk-config-test\\";

// Reads the file as bytes, keeping \r\n; a file that cannot be opened gives an empty string.
inline std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// `input` is what the program reads on its standard input.
inline TRun RunProgram(std::string commandLine, const std::string& input = "") {
    CreateDirectoryA(WorkDir.c_str(), nullptr);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::string inPath = WorkDir + "in.txt";
    const std::string outPath = WorkDir + "out.txt";
    const std::string errPath = WorkDir + "err.txt";
    // The temporary stream is destroyed at the end of this statement, so the input is flushed and
    // closed before the child's handle opens it.
    std::ofstream(inPath, std::ios::binary) << input;
    TRun run;
    {
        const TFileHandle in =
            OwnFile(CreateFileA(inPath.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const TFileHandle out =
            OwnFile(CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        const TFileHandle err =
            OwnFile(CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION info{};
        // If the start fails, the TRun keeps Code -1 and empty Out and Err.
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            WorkDir.c_str(), &startup, &info))
            return run;
        const TFileHandle process(info.hProcess);
        const TFileHandle thread(info.hThread);
        WaitForSingleObject(process.get(), 400000);
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        run.Code = static_cast<int>(code);
    }
    // The block above has closed the three handles by now; one still held would keep the next run
    // from recreating these files, as each shares reading only.
    run.Out = ReadAll(outPath);
    run.Err = ReadAll(errPath);
    return run;
}

inline TRun Config(const std::string& arguments) {
    return RunProgram("\"" + InstallDir + "VELKProbeConfig.exe\" " + arguments);
}
