/*
 * Turns pixel sizes into inches by dividing by a DPI that has passed through EffectiveDpi, so the
 * divisor is above zero. The tablet test rests on the diagonal.
 */
#include "engine/ui/MnScreen.h"

#include <cmath>

#include "platform/device/Screen.h"

namespace MorvinEngine::UI {

float MnScreen::Dpi() { return EffectiveDpi(Screen::Dpi()); }

float MnScreen::DiagonalInInches(int pWidth, int pHeight, float pPlatformDpi) {
  float w = static_cast<float>(pWidth), h = static_cast<float>(pHeight);
  // For 1200 by 1600 pixels and a reported DPI of 0, the diagonal is 2000 pixels, divided by 200:
  // 10 inches.
  return std::sqrt(w * w + h * h) / EffectiveDpi(pPlatformDpi);
}

Vec2 MnScreen::SizeInInch() {
  float dpi = Dpi();
  return {static_cast<float>(Screen::Width()) / dpi, static_cast<float>(Screen::Height()) / dpi};
}

float MnScreen::GetScreenSize() { return DiagonalInInches(Screen::Width(), Screen::Height(), Screen::Dpi()); }

bool MnScreen::IsTablet() {
  static const bool isTablet = GetScreenSize() >= 6.0f;
  return isTablet;
}

void MnScreen::DisableSleepTimeout() { Screen::SetSleepTimeout(SleepTimeout::NeverSleep); }
void MnScreen::EnableSleepTimeout() { Screen::SetSleepTimeout(SleepTimeout::SystemSetting); }

}  // namespace MorvinEngine::UI
