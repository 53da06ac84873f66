#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture;  // backend texture, owned by Graphics

// A named frame of an atlas (docs/art.md): a rectangle of a page, its pivot,
// how many pixels make a world unit, and the 9-slice border when it has one.
struct Sprite {
    Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    glm::vec4 border{0.f};  // left, bottom, right, top in pixels
    bool HasBorder() const { return border.x + border.y + border.z + border.w > 0.f; }
};

struct Vertex {
    glm::vec2 pos;  // output pixels, origin top-left
    glm::vec4 color;
    glm::vec2 uv;
};

enum class TextAlign { Left, Center, Right };

// The 2D renderer over SDL: a window, or offscreen into a surface that can be
// written as PNG. Owns textures, atlases and fonts.
class Graphics {
public:
    static Graphics& Get();
    bool InitWindow(const std::string& title, int w, int h);
    bool InitOffscreen(int w, int h);
    void Shutdown();
    bool ready() const;
    bool windowed() const;
    void* sdlWindow() const;

    // Size of the drawable output in pixels (HiDPI aware).
    glm::ivec2 OutputSize() const;
    void ResizeOffscreen(int w, int h);

    void Clear(glm::vec4 letterbox, glm::vec4 viewportColor);
    void DrawTriangles(Texture* tex, const std::vector<Vertex>& verts, const std::vector<int>& indices);
    // A textured quad: `corners` clockwise from top-left in output pixels.
    void DrawQuad(Texture* tex, const glm::vec2 corners[4], glm::vec4 uvRect, glm::vec4 color);
    void FillRect(glm::vec2 topLeft, glm::vec2 size, glm::vec4 color);
    // Limits drawing to a rectangle of output pixels; a zero size lifts the limit.
    void SetClip(glm::vec2 topLeft, glm::vec2 size);
    void Present();
    bool SavePNG(const std::string& path);

    // Resources (paths under the asset folders, without extension).
    Texture* LoadTexture(const std::string& path);  // .png; null when missing
    // A frame ready to draw: its page is loaded on first use. Null when the
    // frame is unknown or its page cannot be loaded.
    const Sprite* GetSprite(const std::string& atlasPath, const std::string& frame);
    // Whether an atlas has the frame, from its index alone (no page is loaded).
    bool HasSprite(const std::string& atlasPath, const std::string& frame);
    bool HasAtlas(const std::string& atlasPath);
    // File names of the atlas pages made into textures so far.
    std::vector<std::string> LoadedPages() const;
    glm::ivec2 TextureSize(Texture* t) const;
    void UnloadUnused();

    // Text, rendered to a cached texture.
    struct TextImage {
        Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    TextImage RenderText(const std::string& text, int pixelSize, glm::vec4 color, bool bold, int wrapWidth,
                         TextAlign align, float outline);
    int frame() const { return frame_; }
    void NextFrame() { ++frame_; }

    ~Graphics();

private:
    Graphics();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int frame_ = 0;
};

// Ear clipping for simple polygons; returns index triples.
std::vector<int> Triangulate(const std::vector<glm::vec2>& polygon);

}  // namespace engine
