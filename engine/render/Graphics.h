#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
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
    // x, y: the window's place on the desktop; centred when not given.
    bool InitWindow(const std::string& title, int w, int h, std::optional<std::pair<int, int>> at = std::nullopt);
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
    // A copy of part of a texture (x, y, w, h in its pixels) onto an output
    // rectangle; `opaque` replaces what is under it instead of blending.
    void DrawImage(Texture* tex, glm::ivec4 source, glm::vec2 topLeft, glm::vec2 size, bool opaque = false,
                   glm::vec4 tint = glm::vec4(1.f));
    // Draw calls between BeginFrame and EndFrame make one frame. EndFrame
    // draws it only when it differs from what the output already shows
    // (and presents it when asked); returns whether it drew.
    void BeginFrame();
    bool EndFrame(bool present);
    // Presents a frame drawn without presenting (a screenshot's).
    void Present();
    // The output lost its picture (exposed, resized): the next frame is drawn.
    void InvalidateFrame();
    int framesDrawn() const;
    int framesLeftOut() const;
    // Frames drawn only where they differed from the one before.
    int framesDrawnInPart() const;
    // Pixels of a window handed to the screen by its presents.
    int64_t pixelsSent() const;
    bool SavePNG(const std::string& path);
    // What the output shows, ARGB, row by row.
    std::vector<uint32_t> ReadPixels() const;

    // Pictures drawn once and copied many times: a transparent image of w x h
    // pixels, owned by Graphics until released (or until the renderer is made
    // again, which `generation` counts).
    Texture* CreateImage(int w, int h);
    void ReleaseImage(Texture* image);
    // A picture from ARGB pixels (0xAARRGGBB, rows from the top), scaled with
    // nearest filtering; released like an image. Null without a renderer.
    Texture* CreatePicture(int w, int h, const uint32_t* argb);
    // Draws between BeginImage and EndImage go into the image, cleared first.
    bool BeginImage(Texture* image);
    void EndImage();
    unsigned generation() const;

    // Resources (paths under the asset folders, without extension).
    Texture* LoadTexture(const std::string& path);  // .png; null when missing
    // A frame ready to draw: its page is loaded on first use. Null when the
    // frame is unknown or its page cannot be loaded.
    const Sprite* GetSprite(const std::string& atlasPath, const std::string& frame);
    // The atlas and frame a sprite of GetSprite came from; false for any other pointer.
    bool FindSpriteName(const Sprite* sprite, std::string& atlasPath, std::string& frame) const;
    // Whether an atlas has the frame, from its index alone (no page is loaded).
    bool HasSprite(const std::string& atlasPath, const std::string& frame);
    bool HasAtlas(const std::string& atlasPath);
    // File names of the atlas pages made into textures so far.
    std::vector<std::string> LoadedPages() const;
    glm::ivec2 TextureSize(Texture* t) const;
    bool TextureOpaque(Texture* t) const;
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
    void DropStaleTexts();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int frame_ = 0;
};

// Ear clipping for simple polygons; returns index triples.
std::vector<int> Triangulate(const std::vector<glm::vec2>& polygon);

}  // namespace engine
