#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct Texture;

// The draw calls of one frame, kept so that a frame identical to the last one
// drawn can be left out: every call adds to a running signature (textures by
// identity and content version, never by address), and the calls are played
// onto the renderer only when the frame is drawn.
class DrawList {
public:
    void Clear(SDL_Color color);
    void Fill(const SDL_FRect& rect, SDL_Color color);
    void Geometry(Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // A texture rectangle copied to an output rectangle; `opaque` replaces
    // what is under it instead of blending.
    void Copy(Texture* texture, const SDL_Rect& source, const SDL_FRect& target, bool opaque);
    void Clip(const std::optional<SDL_Rect>& rect);

    bool empty() const { return commands_.empty(); }
    uint64_t signature() const { return hash_; }
    void Play(SDL_Renderer* renderer) const;
    void Reset();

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
    };
    void Add(const Command& c);
    void Mix(const void* data, size_t size);
    template <typename T>
    void Mix(const T& value) {
        Mix(&value, sizeof(T));
    }

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace engine
