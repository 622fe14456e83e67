#include "Banner.h"

namespace {
constexpr TColour Navy{16, 42, 84}, Teal{0, 110, 130}, Light{120, 190, 200}, White{255, 255, 255};
// The widths of the mark, of the fade beside it and of the signal at the right edge.
constexpr int MarkWidth = 200, FadeWidth = 194, SignalWidth = 194;
} // namespace

// Four pictures, drawn: the product's mark at the left, a fade next to it, a calm band stretched
// over the middle, and a probe's signal at the right.
void PaintBanner(ICanvas& canvas) {
    const int right = canvas.Width();
    const TArea mark{0, 0, MarkWidth, BannerHeight};
    canvas.Fill(mark, Navy);
    canvas.FillGradient({MarkWidth, 0, MarkWidth + FadeWidth, BannerHeight}, Navy, Teal);
    canvas.Fill({MarkWidth + FadeWidth, 0, right - SignalWidth, BannerHeight}, Teal);
    canvas.FillGradient({right - SignalWidth, 0, right, BannerHeight}, Teal, Light);
    // The probe's signal: rings around a point near the right edge.
    for (int ring = 1; ring <= 3; ++ring)
        canvas.Circle(right - 30, BannerHeight / 2, 5 * ring, White);
    canvas.BoldText({12, 0, MarkWidth, BannerHeight}, "VELK Network Monitor", White);
}
