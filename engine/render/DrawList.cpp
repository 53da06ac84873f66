#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

namespace engine {

void DrawList::Mix(const void* data, size_t size) {
    // FNV-1a, a word at a time: the lists are short and this runs every frame.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = hash_;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        __builtin_memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    hash_ = h;
}

void DrawList::Add(const Command& c) {
    commands_.push_back(c);
    Mix(c.kind);
    Mix(c.opaque);
    if (c.texture) {
        Mix(c.texture->serial);
        Mix(c.texture->version);
    }
    Mix(c.color);
    Mix(c.frect);
    Mix(c.rect);
}

void DrawList::Clear(SDL_Color color) {
    Command c{Kind::Clear};
    c.color = color;
    Add(c);
}

void DrawList::Fill(const SDL_FRect& rect, SDL_Color color) {
    Command c{Kind::Fill};
    c.frect = rect;
    c.color = color;
    Add(c);
}

void DrawList::Geometry(Texture* texture, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount) {
    Command c{Kind::Geometry};
    c.texture = texture;
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = idx ? indexCount : 0;
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    if (idx) indices_.insert(indices_.end(), idx, idx + indexCount);
    Mix(v, sizeof(SDL_Vertex) * vertexCount);
    if (idx) Mix(idx, sizeof(int) * indexCount);
    Add(c);
}

void DrawList::Copy(Texture* texture, const SDL_Rect& source, const SDL_FRect& target, bool opaque) {
    Command c{Kind::Copy};
    c.texture = texture;
    c.rect = source;
    c.frect = target;
    c.opaque = opaque;
    Add(c);
}

void DrawList::Clip(const std::optional<SDL_Rect>& rect) {
    Command c{rect ? Kind::Clip : Kind::Unclip};
    if (rect) c.rect = *rect;
    Add(c);
}

void DrawList::Play(SDL_Renderer* r) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                break;
            case Kind::Fill:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                // An opaque fill replaces what is under it: no blending needed.
                if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_RenderFillRectF(r, &c.frect);
                if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                break;
            case Kind::Geometry:
                SDL_RenderGeometry(r, c.texture ? c.texture->sdl : nullptr, vertices_.data() + c.firstVertex, c.vertexCount,
                                   c.indexCount ? indices_.data() + c.firstIndex : nullptr, c.indexCount);
                break;
            case Kind::Copy:
                if (!c.texture || !c.texture->sdl) break;
                // Geometry drawn from the same texture may have left a tint on it.
                SDL_SetTextureColorMod(c.texture->sdl, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture->sdl, 255);
                if (c.opaque) SDL_SetTextureBlendMode(c.texture->sdl, SDL_BLENDMODE_NONE);
                SDL_RenderCopyF(r, c.texture->sdl, &c.rect, &c.frect);
                if (c.opaque) {
                    // Batched renderers read the blend mode when they run the queue.
                    SDL_RenderFlush(r);
                    SDL_SetTextureBlendMode(c.texture->sdl, SDL_BLENDMODE_BLEND);
                }
                break;
            case Kind::Clip: SDL_RenderSetClipRect(r, &c.rect); break;
            case Kind::Unclip: SDL_RenderSetClipRect(r, nullptr); break;
        }
    }
}

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    hash_ = 14695981039346656037ull;
}

}  // namespace engine
