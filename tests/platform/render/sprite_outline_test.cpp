/*
 * Checks the outline traced round the opaque part of a picture, in pixels for a texture and in the
 * sprite's own units for a sprite. Small pictures written as text give exact corner counts and
 * areas, a drawn disc tests the point limit and the tolerance, and a padded square tests the
 * change of units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/sprite_outline.h"

namespace {
// A picture from rows of text, top row first: '#' opaque, '.' clear.
std::shared_ptr<Texture> FromRows(const std::vector<std::string>& rows) {
    int h = int(rows.size()), w = int(rows[0].size());
    auto t = Texture::Create(w, h);
    // Rows are listed from the top but texture pixels count from the bottom, so row r lands at y =
    // h - 1 - r.
    for (int r = 0; r < h; r++)
        for (int x = 0; x < w; x++)
            if (rows[size_t(r)][size_t(x)] == '#') t->SetPixel32(x, h - 1 - r, Color32{255, 255, 255, 255});
    return t;
}

// Signed area by the shoelace sum. It is positive for counter-clockwise points, so matching a
// positive area checks the winding as well; an empty outline gives 0.
double Area(const std::vector<Vector2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); i++) {
        Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a / 2;
}

TEST(SpriteOutline, TracesTheLargestPatchCounterClockwiseWithCornersOnly) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        size_t points;
        double area;
    };
    // Areas count pixels as unit squares: the L covers 5, while the ring gives 9 rather than 8
    // because its hole is ignored.
    const Case cases[] = {
        {"a square", {"##", "##"}, 4, 4},
        {"an L", {"#..", "#..", "###"}, 6, 5},
        {"two patches touching at a corner stay apart", {"..##", "..##", "#...", "...."}, 4, 4},
        {"a ring keeps its outer edge", {"###", "#.#", "###"}, 4, 9},
        {"nothing opaque", {"..", ".."}, 0, 0},
    };
    for (const Case& c : cases) {
        auto t = FromRows(c.rows);
        auto pts = TraceOpaqueOutline(*t, {0, 0, float(t->width()), float(t->height())}, 0.1f, 256);
        EXPECT_EQ(pts.size(), c.points) << c.what;
        EXPECT_NEAR(Area(pts), c.area, 1e-6) << c.what;
    }
}

TEST(SpriteOutline, ARoundPictureStaysWithinTheLimitAndTheTolerance) {
    const int n = 200;
    auto t = Texture::Create(n, n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
            if (std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) < n / 2.0 - 1) t->SetPixel32(x, y, Color32{1, 1, 1, 255});
    auto pts = TraceOpaqueOutline(*t, {0, 0, float(n), float(n)}, 1.0f, 64);
    EXPECT_LE(pts.size(), 64u);
    EXPECT_GE(pts.size(), 8u);
    // The disc has radius 99 about (100, 100), so a point may lie 95 to 103 from the centre.
    for (Vector2 p : pts) EXPECT_NEAR(std::hypot(p.x - n / 2.0, p.y - n / 2.0), n / 2.0 - 1, 4.0);
}

TEST(SpriteOutline, SpritesGiveTheirOwnSpace) {
    auto t = FromRows({"....", ".##.", ".##.", "...."});
    // The opaque block is 2 pixels wide at 2 per unit, so 1 unit, and the middle pivot puts its
    // corners at 0.5 either side.
    auto s = Sprite::Create(t, {0, 0, 4, 4}, {0.5f, 0.5f}, 2);
    auto pts = SpriteOutline(*s);
    ASSERT_EQ(pts.size(), 4u);
    for (Vector2 p : pts) {
        EXPECT_FLOAT_EQ(std::abs(p.x), 0.5f);
        EXPECT_FLOAT_EQ(std::abs(p.y), 0.5f);
    }
}
}  // namespace
