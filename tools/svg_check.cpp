// Run by the build: draws every SVG file under a content folder as the game checks it on load, and
// writes a C++ source listing the digests of those that draw, so that the game need not draw them
// again. Usage: svg_check CONTENT_DIR OUTPUT.cpp
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/SvgCheck.h"

// Exits with 2 for wrong usage, and with 1 when the walk or the writing fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: svg_check CONTENT_DIR OUTPUT.cpp\n");
    return 2;
  }
  std::vector<SvgCheck::Digest> drawn;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(argv[1], ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::string ext = it->path().extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".svg" || !it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    double w = 0, h = 0;
    std::string why;
    // Declared comes first because it fills w and h, which Draws takes. A file that fails either
    // is left out without a message and does not fail the run.
    if (!bytes.empty() && SvgCheck::Declared(bytes, w, h, why) && SvgCheck::Draws(bytes, w, h))
      drawn.push_back(SvgCheck::DigestOf(bytes));
  }
  // An error ends the loop early, so it is checked here, before a partial list could be written.
  if (ec) {
    std::fprintf(stderr, "svg_check: %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  // Directory order is unspecified; sorting makes the output depend on the content alone. It also
  // puts equal digests side by side, as unique needs, so identical files give one entry.
  std::ranges::sort(drawn);
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());

  std::string out = "// Written by tools/svg_check.cpp at build time.\n#include \"platform/render/SvgCheck.h\"\n\n";
  auto v = SvgCheck::Versions();
  char line[256];
  std::snprintf(line, sizeof line, "const std::array<int, 6> SvgCheck::kBuiltWith = {%d, %d, %d, %d, %d, %d};\n", v[0],
                v[1], v[2], v[3], v[4], v[5]);
  out += line;
  std::snprintf(line, sizeof line, "const size_t SvgCheck::kBuiltCount = %zu;\n", drawn.size());
  out += line;
  out += "const SvgCheck::Digest SvgCheck::kBuilt[] = {\n";
  // An array cannot have zero elements, so an empty list gets one blank row while kBuiltCount
  // stays 0.
  if (drawn.empty()) out += "    {},\n";
  for (const auto& d : drawn) {
    out += "    {";
    for (size_t i = 0; i < d.size(); ++i) {
      // No comma before the first number: 7 then 255 gives {7,255}.
      std::snprintf(line, sizeof line, "%s%u", i ? "," : "", d[i]);
      out += line;
    }
    out += "},\n";
  }
  out += "};\n";

  // Written beside the target and renamed over it, so a failed write leaves an earlier output
  // whole. The inner block closes the stream before the rename.
  std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
      std::fprintf(stderr, "svg_check: cannot write %s\n", tmp.c_str());
      return 1;
    }
  }
  std::filesystem::rename(tmp, argv[2], ec);
  if (ec) {
    std::fprintf(stderr, "svg_check: cannot write %s: %s\n", argv[2], ec.message().c_str());
    return 1;
  }
  return 0;
}
