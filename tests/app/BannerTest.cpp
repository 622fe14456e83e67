/*
 * Tests PaintBanner against a canvas that counts, for each pixel, how many fills covered it and
 * keeps the bounds of every drawing and text. At two widths, the test checks that each pixel of
 * the top BannerHeight rows is covered exactly once, that nothing below is covered, that
 * everything drawn lies inside the band, and that one text is drawn.
 */
#include "app/Banner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Keeps what is drawn: for each pixel column, the rows that a fill covered.
class TRecordingCanvas : public ICanvas {
public:
    // Covered holds one column per x, each with height zero counters.
    TRecordingCanvas(int width, int height)
        : Covered(static_cast<std::size_t>(width), std::vector<int>(height, 0)), CanvasWidth(width),
          CanvasHeight(height) {}

    int Width() const override { return CanvasWidth; }
    int Height() const override { return CanvasHeight; }
    void Fill(const TArea& area, TColour) override { Cover(area); }
    void FillGradient(const TArea& area, TColour, TColour) override { Cover(area); }
    // A circle records only its bounding square and adds nothing to Covered, so circles never
    // count as fills.
    void Circle(int x, int y, int radius, TColour) override {
        Drawn.push_back({x - radius, y - radius, x + radius, y + radius});
    }
    void BoldText(const TArea& area, const std::string& text, TColour) override {
        Drawn.push_back(area);
        Texts.push_back(text);
    }

    std::vector<std::vector<int>> Covered; // [x][y]: how many fills covered the pixel
    std::vector<TArea> Drawn;              // the bounds of everything drawn besides fills
    std::vector<std::string> Texts;

private:
    int CanvasWidth, CanvasHeight;

    // Coverage is clipped to the canvas, but Drawn keeps the unclipped area, so a fill past an
    // edge still fails the bounds checks.
    void Cover(const TArea& area) {
        Drawn.push_back(area);
        for (int x = std::max(area.Left, 0); x < std::min(area.Right, CanvasWidth); ++x)
            for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, CanvasHeight); ++y)
                ++Covered[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};
} // namespace

TEST(Banner, CoversTheTopBandOnceAcrossTheWholeWidthAndNothingBelow) {
    // The test runs at two widths so that any layout that depends on the width is checked at each.
    for (const int width : {595, 800}) {
        SCOPED_TRACE(width);
        TRecordingCanvas canvas(width, 497);
        PaintBanner(canvas);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 497; ++y)
                ASSERT_EQ(canvas.Covered[x][y], y < BannerHeight ? 1 : 0) << x << "," << y;
        for (const TArea& area : canvas.Drawn) {
            EXPECT_GE(area.Left, 0);
            EXPECT_LE(area.Right, width);
            EXPECT_GE(area.Top, 0);
            EXPECT_LE(area.Bottom, BannerHeight);
        }
        EXPECT_EQ(canvas.Texts, std::vector<std::string>{"VELK Network Monitor"});
    }
}
