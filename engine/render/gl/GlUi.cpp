#include "engine/render/gl/GlUi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Collects triangles and hands them over whenever the texture changes.
class Painter {
 public:
  explicit Painter(GlUiTarget& t) : target_(t) {}
  ~Painter() { flush(); }

  void vertex(vec2 p, vec2 uv, const Color& c) {
    v_.push_back({{p.x, p.y}, {uv.x, uv.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}});
  }
  void use(const TextureRef& t) {
    const TextureRef& want = t ? t : target_.whiteTexture();
    if (want != texture_) {
      flush();
      texture_ = want;
    }
  }
  void quad(Rect r, vec2 uv0, vec2 uv1, const Color& c) {
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const vec2 a(r.x, r.y), b(r.x + r.width, r.y), d(r.x + r.width, r.y + r.height), e(r.x, r.y + r.height);
    vertex(a, uv0, c);
    vertex(b, {uv1.x, uv0.y}, c);
    vertex(d, uv1, c);
    vertex(a, uv0, c);
    vertex(d, uv1, c);
    vertex(e, {uv0.x, uv1.y}, c);
  }
  // The part of a rectangle swept from the top, clockwise (or not), by `amount` of a turn.
  void radial(Rect r, vec2 uv0, vec2 uv1, const Color& c, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || c.a <= 0) return;
    if (amount >= 1) return quad(r, uv0, uv1, c);
    const vec2 centre = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    const auto edge = [&](float ang) {
      const vec2 d(std::cos(ang), std::sin(ang));
      const float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f);
      return centre + d * t;
    };
    const auto uvAt = [&](vec2 p) {
      return vec2(uv0.x + (uv1.x - uv0.x) * (p.x - r.x) / r.width, uv0.y + (uv1.y - uv0.y) * (p.y - r.y) / r.height);
    };
    const float start = kPi / 2, sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    // Steps of at most 1/64 turn, plus the rectangle's corners so its edges stay straight.
    std::vector<float> angles{0.0f};
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * 64)));
    for (int i = 1; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / steps);
    for (float corner : {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
      float rel = corner - start;  // the corner's angle relative to the start, in the sweep's direction
      while (clockwise ? rel > 0 : rel < 0) rel += clockwise ? -2 * kPi : 2 * kPi;
      while (clockwise ? rel <= -2 * kPi : rel >= 2 * kPi) rel += clockwise ? 2 * kPi : -2 * kPi;
      if (std::abs(rel) < std::abs(sweep)) angles.push_back(rel);
    }
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return std::abs(a) < std::abs(b); });
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      const vec2 p0 = edge(start + angles[i]), p1 = edge(start + angles[i + 1]);
      vertex(centre, uvAt(centre), c);
      vertex(p0, uvAt(p0), c);
      vertex(p1, uvAt(p1), c);
    }
  }
  void text(std::string_view s, float size, Rect r, TextAnchor a, bool wrap, const Color& c) {
    Font* font = Font::defaultFont();
    if (!font || s.empty() || c.a <= 0) return;
    const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    glyphs_.clear();
    font->layout(s, size, r, col * 0.5f, row * 0.5f, wrap, glyphs_);
    use(font->atlas());
    for (const GlyphQuad& g : glyphs_) quad(g.rect, g.uv0, g.uv1, c);
  }
  void flush() {
    if (!v_.empty()) target_.drawTriangles(v_, texture_);
    v_.clear();
  }

 private:
  GlUiTarget& target_;
  std::vector<UiVertex> v_;
  std::vector<GlyphQuad> glyphs_;
  TextureRef texture_;
};

// Texture coordinates of a sprite's region (or of the whole texture).
void spriteUv(const Image& img, vec2& uv0, vec2& uv1) {
  uv0 = {0, 0};
  uv1 = {1, 1};
  if (img.sprite && img.sprite->texture && img.sprite->region.width > 0 && img.sprite->region.height > 0) {
    const Texture& t = *img.sprite->texture;
    const Rect& g = img.sprite->region;
    uv0 = {g.x / static_cast<float>(t.width()), g.y / static_cast<float>(t.height())};
    uv1 = {(g.x + g.width) / static_cast<float>(t.width()), (g.y + g.height) / static_cast<float>(t.height())};
  }
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void drawCanvases(GlUiTarget& target, bool aboveOverlay) {
  Painter p(target);
  for (const UiSystem::DrawItem& item : UiSystem::current().drawList()) {
    if ((item.canvas && item.canvas->aboveOverlay) != aboveOverlay) continue;
    if (auto* img = dynamic_cast<const Image*>(item.graphic)) {
      const TextureRef tex = img->sprite && img->sprite->texture ? img->sprite->texture : img->texture;
      vec2 uv0, uv1;
      spriteUv(*img, uv0, uv1);
      p.use(tex);
      if (img->fillMethod == FillMethod::Radial360)
        p.radial(item.rect, uv0, uv1, item.color, img->fillAmount(), img->fillClockwise);
      else
        p.quad(item.rect, uv0, uv1, item.color);
    } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
      const float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
      p.text(text->text, static_cast<float>(text->fontSize) * scale, item.rect, text->alignment, text->wordWrap, item.color);
    }
  }
}

void drawOverlayRecords(GlUiTarget& target, bool topmost) {
  Painter p(target);
  for (const OverlayCommand& c : topmost ? Overlay::topmostCommands() : Overlay::commands()) {
    const Rect r = Overlay::toScreen(c.rect);
    switch (c.kind) {
      case OverlayCommand::Kind::Texture: {
        if (!c.texture) break;
        const float ta = static_cast<float>(c.texture->width()) / static_cast<float>(std::max(1, c.texture->height()));
        const float ra = r.height > 0 ? r.width / r.height : 1;
        Rect dst = r;
        vec2 uv0(0, 0), uv1(1, 1);
        if (c.scaleMode == ScaleMode::ScaleToFit) {
          if (ta > ra) {
            dst.height = r.width / ta;
            dst.y += (r.height - dst.height) / 2;
          } else {
            dst.width = r.height * ta;
            dst.x += (r.width - dst.width) / 2;
          }
        } else if (c.scaleMode == ScaleMode::ScaleAndCrop) {
          if (ta > ra) {
            const float keep = ra / ta;
            uv0.x = (1 - keep) / 2;
            uv1.x = 1 - uv0.x;
          } else {
            const float keep = ta / ra;
            uv0.y = (1 - keep) / 2;
            uv1.y = 1 - uv0.y;
          }
        }
        p.use(c.texture);
        p.quad(dst, uv0, uv1, c.color);
        break;
      }
      case OverlayCommand::Kind::Box:
      case OverlayCommand::Kind::Label: {
        if (c.style.background) {
          p.use(c.style.background);
          p.quad(r, {0, 0}, {1, 1}, c.color);
        } else if (c.style.backgroundColor.a > 0) {
          p.use(nullptr);
          p.quad(r, {0, 0}, {1, 1}, times(c.style.backgroundColor, c.color));
        }
        // Boxes keep their text off the edges.
        const Rect inner = c.kind == OverlayCommand::Kind::Box ? Rect{r.x + 4, r.y + 3, r.width - 8, r.height - 6} : r;
        p.text(c.text, static_cast<float>(c.style.fontSize), inner, c.style.alignment, c.style.wordWrap, c.textColor());
        break;
      }
    }
  }
}

}  // namespace engine
