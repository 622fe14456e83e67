#pragma once

#include "platform/Console.h"

#include <string>

// The two streams in memory.
class TFakeConsole : public IConsole {
public:
    std::string Out;
    std::string Err;

    void Write(TStream stream, const std::string& text) override {
        (stream == TStream::Out ? Out : Err) += text;
    }
};
