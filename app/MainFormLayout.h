#pragma once

#include "platform/Form.h"

#include <string>
#include <vector>

// The main window's controls: names, kinds, places, designed captions and limits.
TFormLayout MainFormLayout();

// The log view's place; while the find bar shows, the view's top moves down below it.
inline constexpr int LogViewLeft = 28, LogViewTop = 198, LogViewWidth = 538, LogViewHeight = 240;
inline constexpr int FindBarHeight = 48;

// The caption of `Control` ("" for the window's title) becomes the translation of
// "pas.probeadmin.components." followed by `Key`, with `English` as its default.
struct TCaptionTranslation {
    std::string Control;
    std::string Key;
    std::string English;
};
// In table order, the window's title first.
std::vector<TCaptionTranslation> MainFormCaptionTranslations();
