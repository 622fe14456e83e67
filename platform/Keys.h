#pragma once

// The keys that the window's portable code handles, by their virtual-key numbers (the Win32
// toolkit checks them against its own).
namespace keys {
inline constexpr unsigned Enter = 0x0D;
inline constexpr unsigned Escape = 0x1B;
inline constexpr unsigned PageUp = 0x21;
inline constexpr unsigned PageDown = 0x22;
inline constexpr unsigned End = 0x23;
inline constexpr unsigned Home = 0x24;
inline constexpr unsigned Left = 0x25;
inline constexpr unsigned Up = 0x26;
inline constexpr unsigned Right = 0x27;
inline constexpr unsigned Down = 0x28;
inline constexpr unsigned Insert = 0x2D;
inline constexpr unsigned F3 = 0x72;
// Letters are their capitals.
inline constexpr unsigned A = 'A';
inline constexpr unsigned C = 'C';
inline constexpr unsigned F = 'F';
} // namespace keys

struct TKeyPress {
    unsigned Key = 0;
    bool Shift = false;
    bool Control = false;
};
