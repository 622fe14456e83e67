// Platform code only: a window's device context as a canvas in the layout's pixels.
#pragma once

#include "Win32Api.h"
#include "platform/Canvas.h"

class TWin32Canvas : public ICanvas {
public:
    // `dpi` scales the layout's pixels, designed at 96; `client` is the window's client area.
    TWin32Canvas(HDC dc, int dpi, const RECT& client, HFONT boldFont);

    int Width() const override;
    int Height() const override;
    void Fill(const TArea& area, TColour colour) override;
    void FillGradient(const TArea& area, TColour left, TColour right) override;
    void Circle(int centreX, int centreY, int radius, TColour colour) override;
    void BoldText(const TArea& area, const std::string& text, TColour colour) override;

private:
    HDC Dc;
    int Dpi;
    RECT Client;
    HFONT BoldFont;

    int Scale(int pixels) const;
    RECT Scale(const TArea& area) const;
};
