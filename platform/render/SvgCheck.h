#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What an SVG file must pass before it becomes a sprite. Kept apart from the sprites so that the
// build can check the content's pictures with the same code (tools/svg_check.cpp).
namespace SvgCheck {
// The largest picture a sprite may declare, per side: what a sprite is ever drawn at.
constexpr int kMaxSide = 4096;

// A declared size no sprite is drawn at: false with the reason.
bool SizeIsSane(double width, double height, std::string& why);

// The size the file declares on its root element (width and height, else its view box), read
// without drawing it. False with the reason when it declares none, one over kMaxSide, or holds
// what SDL_image cannot draw safely.
bool Declared(const std::vector<uint8_t>& bytes, double& width, double& height, std::string& why);

// Whether SDL_image draws the picture, tried at a small size; the size is the declared one.
bool Draws(const std::vector<uint8_t>& bytes, double width, double height);

// The SHA-256 digest of a file's bytes.
using Digest = std::array<uint8_t, 32>;
Digest DigestOf(const std::vector<uint8_t>& bytes);

// The SDL and SDL_image versions this process runs with: major, minor, patch of each.
std::array<int, 6> Versions();

// The content's pictures that drew when the game was built, by digest in ascending order, and the
// versions they drew with: written into the build folder by tools/svg_check.cpp.
extern const std::array<int, 6> kBuiltWith;
extern const Digest kBuilt[];
extern const size_t kBuiltCount;
}  // namespace SvgCheck
