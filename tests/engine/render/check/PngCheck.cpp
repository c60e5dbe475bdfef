// Checks a screenshot: that it is not blank (enough distinct colours) and that given
// points have about the expected colour.
//
//   shardshot_png_check FILE [--min-colors N] [X,Y=R,G,B[~TOL] ...] [X0,Y0:X1,Y1=R,G,B[~TOL] ...]
//                            [X,Y=@X2,Y2[~TOL] ...]
//
// X and Y are pixels from the top-left corner (or fractions of the size when at most 1);
// R, G, B in 0..255; TOL the largest allowed difference per channel (default 40). A point
// check wants that colour at the point; a rectangle check wants it somewhere inside (text);
// a check against @X2,Y2 wants the colour the picture has there (an edge like its neighbours).
// Exit 0 when every check holds, 1 otherwise; each failed check prints one line.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

struct Check {
  double x0, y0, x1, y1;
  int r, g, b, tol = 40;
  bool region = false;
  bool relative = false;  // r, g, b come from the pixel at (refX, refY)
  double refX = 0, refY = 0;
};

bool parse(const std::string& s, Check& c) {
  if (s.find("=@") != std::string::npos) {
    c.relative = true;
    c.x1 = 0, c.y1 = 0;
    const bool ok = std::sscanf(s.c_str(), "%lf,%lf=@%lf,%lf~%d", &c.x0, &c.y0, &c.refX, &c.refY, &c.tol) >= 4;
    c.x1 = c.x0;
    c.y1 = c.y0;
    return ok;
  }
  if (s.find(':') != std::string::npos) {
    c.region = true;
    return std::sscanf(s.c_str(), "%lf,%lf:%lf,%lf=%d,%d,%d~%d", &c.x0, &c.y0, &c.x1, &c.y1, &c.r, &c.g, &c.b, &c.tol) >= 7;
  }
  const bool ok = std::sscanf(s.c_str(), "%lf,%lf=%d,%d,%d~%d", &c.x0, &c.y0, &c.r, &c.g, &c.b, &c.tol) >= 5;
  c.x1 = c.x0;
  c.y1 = c.y0;
  return ok;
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
    Check c;
    if (!parse(arg, c)) {
      std::fprintf(stderr, "png-check: cannot read the check \"%s\"\n", arg.c_str());
      ++failures;
      continue;
    }
    const auto px_of = [&](double v, int size) { return static_cast<int>(v <= 1 ? v * (size - 1) : v); };
    const int x0 = px_of(c.x0, w), y0 = px_of(c.y0, h), x1 = px_of(c.x1, w), y1 = px_of(c.y1, h);
    const int rx = px_of(c.refX, w), ry = px_of(c.refY, h);
    if (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h || x1 < x0 || y1 < y0 || rx < 0 || ry < 0 || rx >= w || ry >= h) {
      std::fprintf(stderr, "png-check: %s is outside the %dx%d image\n", arg.c_str(), w, h);
      ++failures;
      continue;
    }
    if (c.relative) {
      const unsigned char* ref = px + (static_cast<std::size_t>(ry) * w + rx) * 3;
      c.r = ref[0], c.g = ref[1], c.b = ref[2];
    }
    bool found = false;
    const unsigned char* seen = px + (static_cast<std::size_t>(y0) * w + x0) * 3;
    for (int y = y0; y <= y1 && !found; ++y)
      for (int x = x0; x <= x1 && !found; ++x) {
        const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 3;
        found = std::abs(p[0] - c.r) <= c.tol && std::abs(p[1] - c.g) <= c.tol && std::abs(p[2] - c.b) <= c.tol;
      }
    if (!found) {
      if (c.region)
        std::fprintf(stderr, "png-check: no pixel of %d,%d,%d (~%d) in %d,%d:%d,%d\n", c.r, c.g, c.b, c.tol, x0, y0, x1, y1);
      else
        std::fprintf(stderr, "png-check: at %d,%d expected %d,%d,%d (~%d), found %d,%d,%d\n", x0, y0, c.r, c.g, c.b, c.tol,
                     seen[0], seen[1], seen[2]);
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
