/*
 * Breaks a label's text into lines, measures them and draws each one as a tinted picture.
 * Everything passes through Shape, which keeps its last wrapped and last unwrapped result, so the
 * size queries a layout makes and the drawing share the same work. Shaping runs in whole font
 * pixels, and results are divided by the canvas scale to return to canvas units. Populate keeps
 * its pictures until the version of the shaped text changes.
 */
#include "platform/widgets/text.h"

#include <cmath>

#include "platform/base/text.h"

std::shared_ptr<Font> Text::ResolvedFont() const {
    // With no font in hand the lookup runs again on each call, so a font that could not be found
    // is retried. A named font that fails to load falls back to the default one.
    if (!font_ || fontName_ != font) {
        fontName_ = font;
        font_ = font.empty() ? Font::Default() : Font::Load(font);
        if (!font_ && !font.empty()) font_ = Font::Default();
    }
    return font_;
}

// Rounds to the nearest pixel but never below 1: size 36 at scale 0.5 gives 18, and size 1 at
// scale 0.25 gives 1 instead of 0.
int Text::Pixels(int fontSize, float scale) { return std::max(1, int(std::lround(float(fontSize) * scale))); }

const Text::Shaped& Text::Shape(int pixels, int wrapPixels) const {
    std::shared_ptr<Font> f = ResolvedFont();
    std::string path = f ? f->path() : std::string();
    Shaped& s = shaped_[wrapPixels > 0 ? 1 : 0];
    // A result without lines, as left when there is no font, is not reused, so shaping is tried
    // again next time.
    if (s.text == text && s.fontPath == path && s.pixels == pixels && s.wrapPixels == wrapPixels && !s.lines.empty())
        return s;
    // This overwrites the slot, so a reference returned earlier for the same slot now shows the
    // new text.
    s = Shaped{text, path, pixels, wrapPixels, {}, {}, 0, ++shapings_};
    if (!f) return s;
    s.lineSkip = f->LineHeight(pixels);
    auto width = [&](const std::string& line) { return f->Measure(pixels, line).x; };
    for (const std::string& para : Split(text, '\n')) {
        if (wrapPixels <= 0) {
            s.lines.push_back(para);
            continue;
        }
        // Greedy: words join the line while it fits; a word longer than the width stands alone.
        std::string line;
        for (const std::string& word : Split(para, ' ')) {
            std::string next = line.empty() ? word : line + " " + word;
            // The test for an empty line lets a word wider than the limit start a line instead of
            // pushing an empty one before it.
            if (!line.empty() && width(next) > float(wrapPixels)) {
                s.lines.push_back(line);
                line = word;
            } else {
                line = next;
            }
        }
        s.lines.push_back(line);
    }
    for (const std::string& l : s.lines) s.widths.push_back(l.empty() ? 0.f : width(l));
    return s;
}

std::vector<std::string> Text::Lines(float scale, float width) const {
    return Shape(Pixels(fontSize, scale), wrap && width > 0 ? int(std::floor(width * scale)) : 0).lines;
}

Vector2 Text::PreferredSize(float scale, float width) const {
    const Shaped& s = Shape(Pixels(fontSize, scale), wrap && width > 0 ? int(std::floor(width * scale)) : 0);
    float w = 0;
    for (float x : s.widths) w = std::max(w, x);
    float lines = float(s.lines.size());
    // The first line takes a full line skip and each further one a skip times lineSpacing: 3 lines
    // with skip 40 and spacing 1.5 give 40 * (1 + 2 * 1.5) = 160 pixels.
    float h = lines > 0 ? (float(s.lineSkip) * (1 + (lines - 1) * lineSpacing)) : 0;
    return Vector2{w, h} / scale;
}

bool Text::LayoutSize(int axis, float otherSize, float scale, LayoutSizes& out) const {
    // The height (axis 1) depends on the width already given; the width is asked for unwrapped,
    // hence -1.
    Vector2 p = PreferredSize(scale, axis == 1 ? otherSize : -1);
    out = {0, AxisOf(p, axis), -1};
    return true;
}

const Text::Shaped& Text::ShapeFor(const Rect& rect, float scale) const {
    return Shape(Pixels(fontSize, scale), wrap ? int(std::floor(rect.width * scale)) : 0);
}

Rect Text::LineRect(const Shaped& s, size_t i, const Rect& r, float scale) const {
    float inv = 1.f / scale;
    float step = float(s.lineSkip) * lineSpacing * inv, lineHeight = float(s.lineSkip) * inv;
    float height = s.lines.empty() ? 0 : lineHeight + step * float(s.lines.size() - 1);
    // The block's top sits below the rectangle's top by the free room times the alignment.
    float top = r.yMax() - (r.height - height) * AlignmentFraction(alignment, 1) - step * float(i);
    float w = s.widths[i] * inv;
    return {r.xMin() + (r.width - w) * AlignmentFraction(alignment, 0), top - lineHeight, w, lineHeight};
}

Rect Text::EndOfText(float scale) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->shownRect() : Rect{};
    const Shaped& s = ShapeFor(r, scale);
    if (s.lines.empty()) return {r.xMin(), r.yMax(), 0, 0};
    Rect line = LineRect(s, s.lines.size() - 1, r, scale);
    return {line.xMax(), line.y, 0, line.height};
}

void Text::Populate(DrawList& list, const GraphicContext& cx) {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f || text.empty()) return;
    int pixels = Pixels(fontSize, cx.scale);
    const Shaped& s = ShapeFor(cx.rect, cx.scale);
    // Both slots draw versions from one counter, so switching between wrapped and unwrapped lines
    // is noticed too. Pictures are made in white and tinted when drawn, so a colour change or fade
    // needs no new ones.
    if (picturesVersion_ != s.version) {
        picturesVersion_ = s.version;
        pictures_.clear();
        for (const std::string& line : s.lines)
            pictures_.push_back(line.empty() ? nullptr : TextCache::Get(*f, pixels, line, Color::white()));
    }
    Color c = DrawColor();
    c.a *= cx.alpha;
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (size_t i = 0; i < pictures_.size(); i++) {
        const TextTexture* t = pictures_[i].get();
        if (!t || !t->texture) continue;
        Rect line = LineRect(s, i, cx.rect, cx.scale);
        float h = float(t->height) / cx.scale;
        Vector2 p[4];
        RectCorners({line.x, line.yMax() - h, float(t->width) / cx.scale, h}, p);
        for (auto& v : p) v = cx.World(v);
        // On whole pixels the letters stay sharp.
        Vector2 snap{std::round(p[1].x) - p[1].x, std::round(p[1].y) - p[1].y};
        // All four corners get the same shift, which keeps the picture's size.
        for (auto& v : p) v += snap;
        list.BeginMesh(t->texture.get());
        list.AddQuad(p, uv, c);
    }
}

REFLECT(Text, Graphic, FIELD(text), FIELD(font), FIELD(fontSize), FIELD(alignment), FIELD(wrap), FIELD(lineSpacing),
        METHOD(SetText))
