/*
 * Keeps console output in two strings and serves hidden-line reads from one input string, a line
 * per call, or reports a code-page failure when the switch is set.
 */
#pragma once

#include "platform/Console.h"

#include <string>

// The two streams in memory.
class TFakeConsole : public IConsole {
public:
    std::string Out;
    std::string Err;
    // What standard input holds; read once.
    std::string In;
    bool InNotInCodePage = false;

    void Write(TStream stream, const std::string& text) override {
        (stream == TStream::Out ? Out : Err) += text;
    }
    TRead ReadHiddenLine(std::string& line) override {
        if (InNotInCodePage) return TRead::NotInCodePage;
        if (In.empty()) return TRead::Nothing;
        // With no newline, find gives npos, so the whole rest becomes the line and the erase
        // clears the input.
        line = In.substr(0, In.find('\n'));
        In.erase(0, line.size() + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return TRead::Line;
    }
};
