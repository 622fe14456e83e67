// Platform code only: a window's device context as a canvas in the layout's pixels.
#include "Win32Canvas.h"

#include "Win32DeviceContext.h"

namespace {
COLORREF Colour(TColour colour) {
    return RGB(colour.Red, colour.Green, colour.Blue);
}

// One step of a linear fade: step 0 gives from and step steps-1 gives to, e.g. red 0 to 255 over 5
// steps gives 0 + 255*2/4 = 127 at step 2; with one step the divisor is 1, and step 0 gives from.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
    const auto mix = [&](int a, int b) { return a + (b - a) * step / (steps > 1 ? steps - 1 : 1); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}
} // namespace

TWin32Canvas::TWin32Canvas(HDC dc, int dpi, const RECT& client, HFONT boldFont)
    : Dc(dc), Dpi(dpi), Client(client), BoldFont(boldFont) {}

// Layout pixels are designed at 96 dots per inch: at 144 a 10-pixel length becomes 15, rounded by
// MulDiv.
int TWin32Canvas::Scale(int pixels) const {
    return MulDiv(pixels, Dpi, 96);
}

RECT TWin32Canvas::Scale(const TArea& area) const {
    return {Scale(area.Left), Scale(area.Top), Scale(area.Right), Scale(area.Bottom)};
}

// The client size converted back into layout pixels, the inverse of Scale.
int TWin32Canvas::Width() const {
    return MulDiv(Client.right - Client.left, 96, Dpi);
}

int TWin32Canvas::Height() const {
    return MulDiv(Client.bottom - Client.top, 96, Dpi);
}

void TWin32Canvas::Fill(const TArea& area, TColour colour) {
    const RECT rect = Scale(area);
    const TOwnedBrush brush(CreateSolidBrush(Colour(colour)));
    FillRect(Dc, &rect, brush.get());
}

// One column of the screen at a time, so that the fade is as fine as the screen.
void TWin32Canvas::FillGradient(const TArea& area, TColour left, TColour right) {
    const RECT rect = Scale(area);
    const int width = rect.right - rect.left;
    // A brush is made and deleted per column; an area whose scaled width is 0 or less draws
    // nothing.
    for (int x = 0; x < width; ++x) {
        const TOwnedBrush brush(CreateSolidBrush(Blend(Colour(left), Colour(right), x, width)));
        const RECT column{rect.left + x, rect.top, rect.left + x + 1, rect.bottom};
        FillRect(Dc, &column, brush.get());
    }
}

void TWin32Canvas::Circle(int centreX, int centreY, int radius, TColour colour) {
    const TOwnedPen pen(CreatePen(PS_SOLID, 1, Colour(colour)));
    const TSelected selectedPen(Dc, pen.get());
    // The hollow brush makes Ellipse draw only the outline; both selections are undone, in
    // reverse, before the pen itself is deleted.
    const TSelected hollow(Dc, GetStockObject(NULL_BRUSH));
    const int x = Scale(centreX), y = Scale(centreY), r = Scale(radius);
    Ellipse(Dc, x - r, y - r, x + r, y + r);
}

void TWin32Canvas::BoldText(const TArea& area, const std::string& text, TColour colour) {
    RECT rect = Scale(area);
    const TSelected font(Dc, BoldFont);
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, Colour(colour));
    DrawTextA(Dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}
