#pragma once
// Screen metrics in physical units, from the screen's DPI.
#include "platform/core/Math.h"

namespace MorvinEngine::UI {

class MnScreen {
 public:
  static constexpr float DEFAULT_DPI = 200;
  static constexpr float INCH_TO_CENTIMETER = 2.54f;
  static constexpr float CENTIMETER_TO_INCH = 0.393701f;

  // The screen's DPI, or DEFAULT_DPI when the platform reports 0 or less.
  static float Dpi();
  static Vec2 SizeInInch();
  static Vec2 SizeInCentimeter() { return SizeInInch() * INCH_TO_CENTIMETER; }
  static float InchToPixel(float pInches) { return pInches * Dpi(); }
  static Vec2 InchToPixel(Vec2 pInches) { return pInches * Dpi(); }
  static float CentimeterToPixel(float pCentimeters) { return InchToPixel(pCentimeters * CENTIMETER_TO_INCH); }
  static Vec2 CentimeterToPixel(Vec2 pCentimeters) { return InchToPixel(pCentimeters * CENTIMETER_TO_INCH); }
  static float PixelToInches(float pPixels) { return pPixels / Dpi(); }
  static float PixelToCentimeters(float pPixels) { return PixelToInches(pPixels) * INCH_TO_CENTIMETER; }
  // The screen diagonal in inches.
  static float GetScreenSize();

  // Whether the diagonal is at least 6 inches; decided on first use and kept.
  static bool IsTablet();
  static bool IsPhone() { return !IsTablet(); }

  // The same measures for given figures (a platform DPI of 0 or less counts as DEFAULT_DPI).
  static float EffectiveDpi(float pPlatformDpi) { return pPlatformDpi > 0 ? pPlatformDpi : DEFAULT_DPI; }
  static float DiagonalInInches(int pWidth, int pHeight, float pPlatformDpi);

  static void DisableSleepTimeout();
  static void EnableSleepTimeout();
};

}  // namespace MorvinEngine::UI
