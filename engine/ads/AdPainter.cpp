/*
 * Turns shapes given in canvas units into coloured triangles and hands them to Graphics, one draw
 * call a shape. Untextured points go through At, which converts them to output coordinates. Round
 * shapes and polygons build a rim for Fan, Gradient and Arc lay out their own triangles, and Line
 * becomes a four-point Polygon. Text is rendered to a texture at output size and drawn as a quad.
 */
#include "engine/ads/AdPainter.h"

#include "engine/render/Graphics.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

namespace engine::AdPainter {

namespace {

constexpr float kTau = 6.2831853f;

Vertex At(glm::vec2 canvasPoint, glm::vec4 color) { return {Canvas::ToOutput(canvasPoint), color, {0.f, 0.f}}; }

// The caller must close the rim by repeating its first point at the end, or one wedge stays empty.
// Vertex 0 is the centre and rim[i] is vertex i + 1, so i = 1 gives the triangle centre, rim[0],
// rim[1].
void Fan(glm::vec2 centre, const std::vector<glm::vec2>& rim, glm::vec4 color) {
    std::vector<Vertex> v{At(centre, color)};
    std::vector<int> idx;
    for (size_t i = 0; i < rim.size(); ++i) {
        v.push_back(At(rim[i], color));
        if (i > 0) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    Graphics::Get().DrawTriangles(nullptr, v, idx);
}

// Larger circles get more sides: radius 40 gives 24, while 20 and below stay at 12 and 120 and
// above at 72.
int Segments(float radius) { return std::clamp(static_cast<int>(radius * 0.6f), 12, 72); }

}  // namespace

void Rect(glm::vec2 centre, glm::vec2 size, glm::vec4 color) { Gradient(centre, size, color, color); }

void Gradient(glm::vec2 centre, glm::vec2 size, glm::vec4 top, glm::vec4 bottom) {
    glm::vec2 h = size * 0.5f;
    std::vector<Vertex> v{At({centre.x - h.x, centre.y + h.y}, top), At({centre.x + h.x, centre.y + h.y}, top),
                          At({centre.x + h.x, centre.y - h.y}, bottom), At({centre.x - h.x, centre.y - h.y}, bottom)};
    Graphics::Get().DrawTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
}

void RoundRect(glm::vec2 centre, glm::vec2 size, float radius, glm::vec4 color) {
    glm::vec2 h = size * 0.5f;
    // Held to half the shorter side, so the corner centres cannot cross; at that limit the ends
    // are half circles.
    radius = std::min({radius, h.x, h.y});
    std::vector<glm::vec2> rim;
    // Clockwise from the top right, to match the quarter turn each c adds to the angle. The
    // straight sides appear where one corner's last point joins the next one's first.
    const glm::vec2 corners[4] = {{h.x - radius, h.y - radius}, {h.x - radius, -h.y + radius},
                                  {-h.x + radius, -h.y + radius}, {-h.x + radius, h.y - radius}};
    int n = Segments(radius) / 4 + 2;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= n; ++i) {
            float a = kTau * 0.25f * (c + static_cast<float>(i) / n);  // clockwise from the top
            rim.push_back(centre + corners[c] + radius * glm::vec2(std::sin(a), std::cos(a)));
        }
    rim.push_back(rim.front());
    Fan(centre, rim, color);
}

void Circle(glm::vec2 centre, float radius, glm::vec4 color) {
    std::vector<glm::vec2> rim;
    int n = Segments(radius);
    for (int i = 0; i <= n; ++i) {
        float a = kTau * i / n;
        rim.push_back(centre + radius * glm::vec2(std::sin(a), std::cos(a)));
    }
    Fan(centre, rim, color);
}

void Arc(glm::vec2 centre, float radius, float thickness, float from, float to, glm::vec4 color) {
    if (to <= from) return;
    int n = std::max(2, static_cast<int>(Segments(radius) * (to - from)) + 1);
    std::vector<Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i <= n; ++i) {
        float a = kTau * (from + (to - from) * i / n);
        glm::vec2 dir{std::sin(a), std::cos(a)};
        v.push_back(At(centre + dir * (radius + thickness * 0.5f), color));
        v.push_back(At(centre + dir * (radius - thickness * 0.5f), color));
        // Outer vertices are even and inner ones odd; two triangles join each pair to the one
        // before.
        if (i > 0) {
            int k = 2 * i;
            idx.insert(idx.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    Graphics::Get().DrawTriangles(nullptr, v, idx);
}

void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color) {
    if (points.size() < 3) return;
    // The mean of the points lies inside a convex shape, so a fan from it covers the whole.
    glm::vec2 c{0.f};
    for (auto p : points) c += p;
    c /= static_cast<float>(points.size());
    std::vector<glm::vec2> rim = points;
    rim.push_back(points.front());
    Fan(c, rim, color);
}

void Line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
    glm::vec2 d = b - a;
    float len = std::hypot(d.x, d.y);
    // Equal ends give no direction, and len divides below.
    if (len <= 0.f) return;
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (thickness * 0.5f);
    Polygon({a + n, b + n, b - n, a - n}, color);
}

void Text(const std::string& text, glm::vec2 centre, float size, glm::vec4 color, bool bold, float outline) {
    float s = Canvas::Scale();
    int px = std::max(1, static_cast<int>(std::lround(size * s)));
    auto img = Graphics::Get().RenderText(text, px, color, bold, 0, TextAlign::Center, outline * s);
    if (!img.texture) return;
    glm::vec2 c = Canvas::ToOutput(centre);
    glm::vec2 tl{c.x - img.w * 0.5f, c.y - img.h * 0.5f};
    glm::vec2 corners[4] = {tl, {tl.x + img.w, tl.y}, {tl.x + img.w, tl.y + img.h}, {tl.x, tl.y + img.h}};
    // RenderText was given the colour, so the tint stays white and passes on only the alpha.
    Graphics::Get().DrawQuad(img.texture, corners, {0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, color.a});
}

}  // namespace engine::AdPainter
