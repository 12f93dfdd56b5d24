/*
 * Vets an SVG from its bytes alone, keeping nothing between calls. Declared parses the XML, works
 * out the pixel size from the root element, and refuses a document with no usable size, a side
 * over the limit or a one-stop gradient. Draws takes that size and has SDL_image rasterise a small
 * trial. DigestOf and Versions identify the bytes and the libraries that such a result belongs to.
 */
#include "platform/render/SvgCheck.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nettle/sha2.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace SvgCheck {
namespace {
// An SVG length in pixels at 96 dots per inch, as the rasteriser reads it; 0 for none, a percentage
// or a unit relative to a font.
double SvgLength(const char* pText) {
  char* end = nullptr;
  double v = std::strtod(pText, &end);
  if (end == pText || !std::isfinite(v)) return 0;
  std::string unit = end;
  for (auto& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  // A bare number counts as pixels; 72pt gives 72 * 96 / 72 = 96 pixels.
  static const std::pair<const char*, double> units[] = {
      {"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
  for (auto& [name, scale] : units)
    if (unit == name) return v * scale;
  // Percentages, em and the like end here; Declared takes the 0 as no size given and turns to the
  // view box.
  return 0;
}
}  // namespace

bool SizeIsSane(double pWidth, double pHeight, std::string& pWhy) {
  if (pWidth <= kMaxSide && pHeight <= kMaxSide) return true;
  char text[160];
  // snprintf cuts the text to the buffer, so a declared size hundreds of digits long cannot
  // overrun it.
  std::snprintf(text, sizeof text, "the picture declares %.0fx%.0f pixels, more than %dx%d", pWidth, pHeight, kMaxSide,
                kMaxSide);
  pWhy = text;
  return false;
}

bool Declared(const std::vector<uint8_t>& pBytes, double& pWidth, double& pHeight, std::string& pWhy) {
  pugi::xml_document doc;
  if (!doc.load_buffer(pBytes.data(), pBytes.size(), pugi::parse_default, pugi::encoding_utf8)) {
    pWhy = "not an SVG document";
    return false;
  }
  pugi::xml_node svg = doc.document_element();
  if (std::string_view(svg.name()) != "svg") {
    pWhy = "not an SVG document";
    return false;
  }
  pWidth = SvgLength(svg.attribute("width").as_string());
  pHeight = SvgLength(svg.attribute("height").as_string());
  // The view box: four numbers apart by spaces or commas.
  double box[4] = {};
  bool boxed = true;
  const char* at = svg.attribute("viewBox").as_string();
  for (double& b : box) {
    while (std::isspace(static_cast<unsigned char>(*at)) || *at == ',') ++at;
    char* end = nullptr;
    b = std::strtod(at, &end);
    if (end == at) {
      boxed = false;
      break;
    }
    at = end;
  }
  if (boxed && std::isfinite(box[2]) && std::isfinite(box[3])) {
    // Each side falls back on its own: width 100, no height and a view box of 0 0 64 32 give
    // 100x32.
    if (pWidth <= 0) pWidth = box[2];
    if (pHeight <= 0) pHeight = box[3];
  }
  if (!(pWidth > 0) || !(pHeight > 0)) {
    pWhy = "the picture declares no size (width and height, or a viewBox)";
    return false;
  }
  // SDL_image's rasteriser reads far past the stops of a gradient that has only one, so such a
  // picture is refused. Every stop counts for the gradient begun last, as the rasteriser counts them.
  struct Stops : pugi::xml_tree_walker {
    std::vector<int> counts;
    bool for_each(pugi::xml_node& pNode) override {
      std::string_view name = pNode.name();
      if (name == "linearGradient" || name == "radialGradient") counts.push_back(0);
      else if (name == "stop" && !counts.empty()) ++counts.back();
      return true;
    }
  } stops;
  doc.traverse(stops);
  // There is one count per gradient, in document order: {2, 1} is refused, while a gradient
  // without stops counts 0 and passes.
  if (std::ranges::find(stops.counts, 1) != stops.counts.end()) {
    pWhy = "a gradient has a single stop (give it two of the same colour)";
    return false;
  }
  return SizeIsSane(pWidth, pHeight, pWhy);
}

bool Draws(const std::vector<uint8_t>& pBytes, double pWidth, double pHeight) {
  constexpr double kProbe = 16;
  // Brings the longer side down to 16 but does not enlarge: 4096x1024 is tried at 16x4, 10x5 as it
  // is.
  double scale = std::min(1.0, kProbe / std::max(pWidth, pHeight));
  SDL_RWops* rw = SDL_RWFromConstMem(pBytes.data(), static_cast<int>(pBytes.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::ceil(pWidth * scale))),
                                       std::max(1, static_cast<int>(std::ceil(pHeight * scale))));
  // The sized loader leaves the stream open, so it is closed here whether or not a surface came
  // back.
  SDL_RWclose(rw);
  if (!s) return false;
  SDL_FreeSurface(s);
  return true;
}

Digest DigestOf(const std::vector<uint8_t>& pBytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, pBytes.size(), pBytes.data());
  Digest d;
  sha256_digest(&ctx, d.size(), d.data());
  return d;
}

std::array<int, 6> Versions() {
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  const SDL_version* image = IMG_Linked_Version();
  return {sdl.major, sdl.minor, sdl.patch, image->major, image->minor, image->patch};
}
}  // namespace SvgCheck
