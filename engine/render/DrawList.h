#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct Texture;

// The draw calls of one frame, kept so that a frame can be compared with the
// last one drawn: every call has a hash (textures by identity and content
// version, never by address; the clip in force) and the output pixels it can
// touch. A frame identical to the last is left out; one that differs in a few
// calls is drawn again only where those calls lie (`Changed`).
class DrawList {
public:
    void Clear(SDL_Color color);
    void Fill(const SDL_FRect& rect, SDL_Color color);
    void Geometry(Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // A texture rectangle copied to an output rectangle, its colours
    // multiplied by `tint`; `opaque` replaces what is under it instead of blending.
    void Copy(Texture* texture, const SDL_Rect& source, const SDL_FRect& target, bool opaque,
              SDL_Color tint = {255, 255, 255, 255});
    void Clip(const std::optional<SDL_Rect>& rect);

    bool empty() const { return commands_.empty(); }
    uint64_t signature() const { return signature_; }
    // Plays the calls onto the renderer's target; with `region`, only the
    // pixels inside it are drawn (the rest of the target is left as it is).
    void Play(SDL_Renderer* renderer, const SDL_Rect* region = nullptr) const;
    void Reset();

    // The output pixels that differ between two frames, drawn from these lists,
    // as a few rectangles: none when no pixel does, no value when the whole
    // output may (a clear changed, or too much is in doubt).
    // `clipsExactly`: the renderer draws a clipped call's pixels as it would
    // draw them whole (GPU scissors do; the software renderer's scaled copies
    // do not, so those are then drawn whole).
    static std::optional<std::vector<SDL_Rect>> Changed(const DrawList& before, const DrawList& now, bool clipsExactly);

private:
    enum class Kind : uint8_t { Clear, Fill, Geometry, Copy, Clip, Unclip };
    struct Command {
        Kind kind;
        bool opaque = false;
        Texture* texture = nullptr;
        SDL_Color color{};
        SDL_FRect frect{};
        SDL_Rect rect{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        uint64_t hash = 0;
        SDL_Rect bounds{};  // output pixels it can touch; w = 0 for none
        bool everywhere = false;
        // The software renderer scales a clipped copy from a rounded part of
        // its source: such calls are drawn whole or not at all.
        bool drawnWhole = false;
    };
    void Add(Command c, const void* data = nullptr, size_t size = 0, const void* more = nullptr, size_t moreSize = 0);

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t signature_ = 0;
    uint64_t clipHash_ = 0;  // the clip in force, part of every call's hash
};

}  // namespace engine
