// Checks a screenshot: that it is not blank (enough distinct colours) and that given
// points have about the expected colour.
//
//   shardshot_png_check FILE [--min-colors N] [X,Y=R,G,B[~TOL] ...]
//
// X and Y are fractions of the width and height from the top-left corner (0..1) or pixels
// when above 1; R, G, B in 0..255; TOL the largest allowed difference per channel (default 40).
// Exit 0 when every check holds, 1 otherwise; each failed check prints one line.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

bool parsePoint(const std::string& s, double& x, double& y, int& r, int& g, int& b, int& tol) {
  tol = 40;
  return std::sscanf(s.c_str(), "%lf,%lf=%d,%d,%d~%d", &x, &y, &r, &g, &b, &tol) >= 5;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [--min-colors N] [X,Y=R,G,B[~TOL] ...]\n", argv[0]);
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "png-check: %s does not load: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int failures = 0;
  std::size_t minColors = 64;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--min-colors" && i + 1 < argc) {
      minColors = static_cast<std::size_t>(std::atoi(argv[++i]));
      continue;
    }
    double x, y;
    int r, g, b, tol;
    if (!parsePoint(arg, x, y, r, g, b, tol)) {
      std::fprintf(stderr, "png-check: cannot read the check \"%s\"\n", arg.c_str());
      ++failures;
      continue;
    }
    const int px_ = static_cast<int>(x <= 1 ? x * (w - 1) : x), py = static_cast<int>(y <= 1 ? y * (h - 1) : y);
    if (px_ < 0 || py < 0 || px_ >= w || py >= h) {
      std::fprintf(stderr, "png-check: %s is outside the %dx%d image\n", arg.c_str(), w, h);
      ++failures;
      continue;
    }
    const unsigned char* p = px + (static_cast<std::size_t>(py) * w + px_) * 3;
    if (std::abs(p[0] - r) > tol || std::abs(p[1] - g) > tol || std::abs(p[2] - b) > tol) {
      std::fprintf(stderr, "png-check: at %d,%d expected %d,%d,%d (~%d), found %d,%d,%d\n", px_, py, r, g, b, tol, p[0], p[1],
                   p[2]);
      ++failures;
    }
  }
  std::set<unsigned> colors;
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    const unsigned char* p = px + i * 3;
    colors.insert((p[0] << 16) | (p[1] << 8) | p[2]);
  }
  if (colors.size() < minColors) {
    std::fprintf(stderr, "png-check: only %zu distinct colours (blank picture?), need %zu\n", colors.size(), minColors);
    ++failures;
  }
  stbi_image_free(px);
  if (!failures) std::printf("png-check: %s is %dx%d with %zu colours; all checks hold\n", argv[1], w, h, colors.size());
  return failures ? 1 : 0;
}
