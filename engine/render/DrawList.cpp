/*
 * Records draw calls, finds where two recordings differ and plays them onto an SDL renderer. The
 * recording methods fill in a Command with its pixel bounds and hand it to Add, which hashes it
 * and folds the hash into the list's signature. Changed compares two lists by those hashes and
 * turns the differing calls into rectangles, which Play can take one at a time as its region.
 * Order matters throughout, because a clip applies to the calls after it until the next clip or
 * unclip.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr uint64_t kFnvStart = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

// FNV-1a, a word at a time: the lists are short and this runs every frame.
uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        // Copied rather than read through a cast pointer, since the data need not be aligned for a
        // 64-bit read.
        __builtin_memcpy(&w, p + i, 8);
        h = (h ^ w) * kFnvPrime;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}
// Hashes the raw bytes of the value, so a type with padding does not belong here: equal values
// could hash differently.
template <typename T>
uint64_t Mix(uint64_t h, const T& v) {
    return Mix(h, &v, sizeof(T));
}

// Whole pixels around a float rectangle, a pixel wider each side for filtering.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
    int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
    // x from 10.2 to 20.5 gives l = 9 and r = 22, so w = 13. A rectangle turned inside out ends up
    // with size 0, which counts as touching nothing.
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// An empty rectangle adds nothing, so its position cannot stretch the result.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace

void DrawList::Add(Command c, const void* data, size_t size, const void* more, size_t moreSize) {
    uint64_t h = Mix(kFnvStart, c.kind);
    h = Mix(h, c.opaque);
    if (c.texture) {
        h = Mix(h, c.texture->serial);
        // EndImage raises the version, so a copy of a redrawn image counts as changed even when
        // the call itself is the same.
        h = Mix(h, c.texture->version);
    }
    h = Mix(h, c.color);
    h = Mix(h, c.frect);
    h = Mix(h, c.rect);
    // A geometry call's vertices and indices are hashed by content. Its offsets into the shared
    // arrays are left out, so extra geometry earlier in the frame does not make it look changed.
    if (data) h = Mix(h, data, size);
    if (more) h = Mix(h, more, moreSize);
    if (c.kind == Kind::Clip || c.kind == Kind::Unclip) {
        // A new clip replaces the old one, so its hash stands alone. Later calls mix it in, and
        // the same call under another clip then counts as changed.
        clipHash_ = h;
    } else {
        h = Mix(h, clipHash_);
    }
    c.hash = h;
    signature_ = Mix(signature_ ^ kFnvStart, h);
    commands_.push_back(c);
}

void DrawList::Clear(SDL_Color color) {
    Command c{Kind::Clear};
    c.color = color;
    // The bounds stay empty; this flag makes Play send the clear for any region and makes Changed
    // give up when a clear differs.
    c.everywhere = true;
    Add(c);
}

void DrawList::Fill(const SDL_FRect& rect, SDL_Color color) {
    Command c{Kind::Fill};
    c.frect = rect;
    c.color = color;
    c.bounds = Around(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
    Add(c);
}

void DrawList::Geometry(Texture* texture, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount) {
    // The bounds below start from the first vertex, so there must be one.
    if (vertexCount <= 0) return;
    Command c{Kind::Geometry};
    c.texture = texture;
    // Offsets, not pointers: later calls append to these vectors and may move their storage.
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = idx ? indexCount : 0;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    c.bounds = Around(x0, y0, x1, y1);
    c.drawnWhole = texture != nullptr;  // a textured quad may become a scaled copy
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    if (idx) indices_.insert(indices_.end(), idx, idx + indexCount);
    Add(c, v, sizeof(SDL_Vertex) * vertexCount, idx, idx ? sizeof(int) * indexCount : 0);
}

void DrawList::Copy(Texture* texture, const SDL_Rect& source, const SDL_FRect& target, bool opaque, SDL_Color tint) {
    Command c{Kind::Copy};
    c.texture = texture;
    c.color = tint;
    c.rect = source;
    c.frect = target;
    c.opaque = opaque;
    c.bounds = Around(target.x, target.y, target.x + target.w, target.y + target.h);
    // A 100 x 50 source copied to a 100 x 50 target at (10, 20) may be cut by a clip; at (10.5,
    // 20), or at another size, it is marked to be drawn whole.
    c.drawnWhole = static_cast<float>(source.w) != target.w || static_cast<float>(source.h) != target.h ||
                   target.x != std::floor(target.x) || target.y != std::floor(target.y);
    Add(c);
}

void DrawList::Clip(const std::optional<SDL_Rect>& rect) {
    Command c{rect ? Kind::Clip : Kind::Unclip};
    if (rect) c.rect = *rect;
    Add(c);
}

std::optional<std::vector<SDL_Rect>> DrawList::Changed(const DrawList& before, const DrawList& now, bool clipsExactly) {
    const auto& a = before.commands_;
    const auto& b = now.commands_;
    size_t first = 0;
    while (first < a.size() && first < b.size() && a[first].hash == b[first].hash) ++first;
    // With calls A B C D before and A X C D now, first is 1 and both ends stop at 2, leaving only
    // B against X.
    size_t lastA = a.size(), lastB = b.size();
    while (lastA > first && lastB > first && a[lastA - 1].hash == b[lastB - 1].hash) --lastA, --lastB;
    // Between the common start and end: the calls that differ, pair by pair
    // where both frames have as many, else all of them.
    std::vector<SDL_Rect> rects;
    bool paired = lastA - first == lastB - first;
    auto take = [&](const Command& c) {
        if (c.everywhere) return false;
        // Clip changes have empty bounds and add nothing here; the calls under them differ by
        // their own hashes.
        if (c.bounds.w > 0 && c.bounds.h > 0) rects.push_back(c.bounds);
        return true;
    };
    for (size_t i = first; i < lastA; ++i) {
        if (paired && a[i].hash == b[i].hash) continue;
        // Both the old and the new bounds are needed: a call that moved must also be wiped from
        // where it was.
        if (!take(a[i]) || (paired && !take(b[i]))) return std::nullopt;
    }
    if (!paired)
        for (size_t j = first; j < lastB; ++j)
            if (!take(b[j])) return std::nullopt;
    auto area = [](const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; };
    // Growing a rectangle can make it overlap another, and joining two can reach into a further
    // call, so both steps repeat until nothing changes, for at most eight passes.
    for (int pass = 0; pass < 8; ++pass) {
        bool changed = false;
        // Calls drawn whole that reach into a rectangle take it to their edges.
        for (SDL_Rect& r : rects)
            for (const Command& c : b) {
                if (clipsExactly || !c.drawnWhole || !SDL_HasIntersection(&c.bounds, &r)) continue;
                SDL_Rect grown = Union(r, c.bounds);
                if (!SDL_RectEquals(&grown, &r)) r = grown, changed = true;
            }
        // Rectangles that overlap or nearly touch are drawn as one.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u = Union(rects[i], rects[j]);
                // Joined when the union is at most 1.25 times the two areas together. Two 10 x 10
                // squares side by side with a gap of 4 give 240 against a limit of 250 and are
                // joined; with a gap of 6, 260 is too much.
                if (area(u) * 4 <= (area(rects[i]) + area(rects[j])) * 5) {
                    rects[i] = u;
                    rects.erase(rects.begin() + j);
                    // The loop's increment then restarts at i + 1, testing the grown rectangle
                    // against all those after it.
                    j = i;
                    changed = true;
                }
            }
        if (!changed) break;
    }
    if (rects.size() > 8) {
        SDL_Rect all = rects[0];
        for (const SDL_Rect& r : rects) all = Union(all, r);
        rects = {all};
        // The joined rectangle has not been grown around the calls drawn whole, so it only serves
        // a renderer that clips exactly.
        if (!clipsExactly) return std::nullopt;
    }
    return rects;
}

void DrawList::Play(SDL_Renderer* r, const SDL_Rect* region) const {
    // Within a region every clip is cut down to it; a clip that leaves
    // nothing of it draws nothing (SDL would take an empty clip for none).
    bool hidden = false;
    auto clipTo = [&](const SDL_Rect* rect) {
        if (!region) {
            SDL_RenderSetClipRect(r, rect);
            return;
        }
        SDL_Rect cut = *region;
        // Region (0, 0, 50, 50) with a clip of 20 x 20 at (40, 40) leaves 10 x 10 there. A clip at
        // (60, 60) leaves nothing, and calls are skipped until the next clip or unclip.
        hidden = rect && !SDL_IntersectRect(rect, region, &cut);
        if (!hidden) SDL_RenderSetClipRect(r, &cut);
    };
    clipTo(nullptr);
    for (const Command& c : commands_) {
        // Clip changes are handled even while hidden, as only they can end that state.
        bool state = c.kind == Kind::Clip || c.kind == Kind::Unclip;
        // Calls wholly outside the region would be clipped away: not sent at all.
        if (!state && (hidden || (region && !c.everywhere && !SDL_HasIntersection(&c.bounds, region)))) continue;
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                if (region) {
                    // A clear ignores the clip: fill the region instead.
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(r, region);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                } else {
                    SDL_RenderClear(r);
                }
                break;
            case Kind::Fill:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                // An opaque fill replaces what is under it: no blending needed.
                if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_RenderFillRectF(r, &c.frect);
                // Blending is the renderer's resting state, set at start-up; translucent fills
                // rely on it and do not set it themselves.
                if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                break;
            case Kind::Geometry:
                SDL_RenderGeometry(r, c.texture ? c.texture->sdl : nullptr, vertices_.data() + c.firstVertex, c.vertexCount,
                                   c.indexCount ? indices_.data() + c.firstIndex : nullptr, c.indexCount);
                break;
            case Kind::Copy:
                if (!c.texture || !c.texture->sdl) break;
                // Geometry drawn from the same texture may have left a tint on it.
                SDL_SetTextureColorMod(c.texture->sdl, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture->sdl, c.color.a);
                if (c.opaque) SDL_SetTextureBlendMode(c.texture->sdl, SDL_BLENDMODE_NONE);
                SDL_RenderCopyF(r, c.texture->sdl, &c.rect, &c.frect);
                if (c.opaque) {
                    // Batched renderers read the blend mode when they run the queue.
                    SDL_RenderFlush(r);
                    // Geometry and blended copies do not set the texture's mode, so it must go
                    // back to blending here.
                    SDL_SetTextureBlendMode(c.texture->sdl, SDL_BLENDMODE_BLEND);
                }
                break;
            case Kind::Clip: clipTo(&c.rect); break;
            case Kind::Unclip: clipTo(nullptr); break;
        }
    }
    // Otherwise the region's clip would still cut whatever is drawn on this renderer next.
    if (region) SDL_RenderSetClipRect(r, nullptr);
}

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    signature_ = 0;
    // Zero stands for no clip yet, matching Play, which starts each run without one of the list's
    // own.
    clipHash_ = 0;
}

}  // namespace engine
