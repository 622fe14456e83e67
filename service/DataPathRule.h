#pragma once

#include <string>

// What a data directory given for the probe finds, before anyone is asked anything.
enum class TDataPathStatus {
    Unchanged, // the same text as the stored path
    Empty,     // nothing but blanks
    Exists,    // a directory is there
    Missing,   // no directory there (yet)
};

struct TDataPathCheck {
    TDataPathStatus Status;
    // The new path without leading and trailing blanks and control characters.
    std::string Path;
};

// The rules of a changed data directory, shared by the window's questions and the command line's
// options.
TDataPathCheck ClassifyDataPath(const std::string& oldPath, const std::string& newPath);
