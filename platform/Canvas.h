#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct TColour {
    std::uint8_t Red, Green, Blue;
};

// Left and top inside, right and bottom outside.
struct TArea {
    int Left, Top, Right, Bottom;
};

// A window's surface as its paint handler draws on it, in the pixels of the window's layout: the
// toolkit scales them to the screen.
class ICanvas {
public:
    virtual ~ICanvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Fill(const TArea& area, TColour colour) = 0;
    // From `left` at the left edge to `right` at the right edge.
    virtual void FillGradient(const TArea& area, TColour left, TColour right) = 0;
    // A ring one pixel wide; inside, the surface stays as it was.
    virtual void Circle(int centreX, int centreY, int radius, TColour colour) = 0;
    // One line in the window's bold font, at the left of the area and centred in its height,
    // over the surface as it is.
    virtual void BoldText(const TArea& area, const std::string& text, TColour colour) = 0;
};

// Draws a window's own picture, under its controls.
using TPaintHandler = std::function<void(ICanvas& canvas)>;
