#pragma once

#include "platform/Canvas.h"

// The product's banner along the window's top edge, above the pages.
inline constexpr int BannerHeight = 42;

// Draws the banner across the canvas's whole width.
void PaintBanner(ICanvas& canvas);
