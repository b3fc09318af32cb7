#pragma once
// A label: UTF-8 text in a font at a size in canvas units, aligned in its rectangle, wrapped at
// word breaks to its width or left on long lines. Each line is a picture from the renderer's text
// cache, drawn tinted by the colour, and kept while the words, size and width stay the same.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/text.h"
#include "platform/widgets/alignment.h"
#include "platform/widgets/graphic.h"

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // a font name or path (render/font.h); empty: the default font
    int fontSize = 36;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;

    void SetText(const std::string& t) { text = t; }
    // The font in use; null when it cannot be found (then nothing is drawn).
    std::shared_ptr<Font> ResolvedFont() const;
    // The lines as they would be drawn at a canvas scale and width (canvas units).
    std::vector<std::string> Lines(float scale, float width) const;
    // Size of the text in canvas units, unwrapped or wrapped to width.
    Vector2 PreferredSize(float scale, float width = -1) const;

    // Where a caret after the last letter goes, in local space: a rectangle of no width and one
    // line high, for the shown rectangle at a canvas scale.
    Rect EndOfText(float scale) const;

    bool LayoutSize(int axis, float otherSize, float scale, LayoutSizes& out) const override;
    void Populate(DrawList& list, const GraphicContext& cx) override;
    std::string ShownText() const override { return text; }

private:
    struct Shaped {
        std::string text, fontPath;
        int pixels = 0, wrapPixels = 0;
        std::vector<std::string> lines;
        std::vector<float> widths;  // pixels
        int lineSkip = 0;
        int version = 0;  // bumped on every new shaping
    };
    static int Pixels(int fontSize, float scale);
    const Shaped& ShapeFor(const Rect& rect, float scale) const;
    // Line i of the shaped text placed in the rectangle by the alignment, in canvas units.
    Rect LineRect(const Shaped& s, size_t i, const Rect& rect, float scale) const;
    // The lines for this text, font and wrap width, kept until one of them changes; unwrapped and
    // wrapped lines are kept apart, as a layout asks for both every frame.
    const Shaped& Shape(int pixels, int wrapPixels) const;
    mutable Shaped shaped_[2];
    mutable int shapings_ = 0;
    mutable std::string fontName_;
    mutable std::shared_ptr<Font> font_;
    // Pictures of the drawn lines, held so the cache does not render them again.
    std::vector<std::shared_ptr<TextTexture>> pictures_;
    int picturesVersion_ = -1;
};
