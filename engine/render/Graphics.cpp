#include "engine/render/Graphics.h"

#include "engine/app/FaultGuard.h"
#include "engine/json/Json.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/log/Log.h"
#include "engine/resources/AtlasIndex.h"
#include "engine/render/FontFinder.h"
#include "engine/resources/MappedFile.h"
#include "engine/resources/PixelPage.h"
#include "engine/resources/PngFile.h"
#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

namespace engine {

namespace {

// The index is read when the atlas is first named; a page's texture is made
// when one of its frames is first asked for, so a screen holds only the pages
// it draws.
struct Atlas {
    AtlasIndex index;
    std::vector<std::unique_ptr<Texture>> pages;  // null until loaded
    std::vector<bool> pageFailed;
    std::map<std::string, Sprite> frames;
};

// Whether every pixel of a surface is fully opaque.
bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        Uint32 all = mask;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        opaque = all == mask;
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Whether `count` ARGB8888 pixels (bytes B, G, R, A) are all opaque.
bool RowsOpaque(const uint8_t* pixels, int count) {
    for (int i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255) return false;
    return true;
}

SDL_Color ToSdl(glm::vec4 c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Families the game's text is drawn in (the package depends on their fonts).
const char* kFamilyText = "DejaVu Sans";
const char* kFamilyCjk = "WenQuanYi Micro Hei";
constexpr int kPageBandRows = 64;

}  // namespace

struct Graphics::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    std::map<std::string, std::unique_ptr<Texture>> textures;
    std::map<std::string, std::unique_ptr<Atlas>> atlases;
    // Every size of a face is opened from one mapping of its file: SDL_ttf
    // reading a file itself seeks and reads in small pieces for each size.
    std::map<std::string, std::unique_ptr<MappedFile>> fontFiles;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (size, style) -> font
    struct CachedText {
        std::unique_ptr<Texture> tex;
        int lastFrame = 0;
    };
    std::map<std::tuple<std::string, int, uint32_t, bool, int, int, int>, CachedText> texts;
    bool ttf = false;
    // Pictures kept as targets (Graphics::CreateImage).
    std::map<Texture*, std::unique_ptr<Texture>> images;
    uint64_t nextSerial = 1;
    unsigned generation = 0;

    // The frame being collected, and what the output holds.
    DrawList frame;
    // What the persistent picture holds (the offscreen surface, or a window's
    // frame texture copied to the back buffer each drawn frame), so a frame
    // that differs a little is drawn only where it differs.
    DrawList drawn;
    bool drawnValid = false;
    glm::ivec2 drawnSize{0};
    SDL_Texture* windowFrame = nullptr;
    glm::ivec2 windowFrameSize{0};
    // A window drawn by the software renderer straight into its own pixels,
    // which stay between presents: the picture needs no frame texture, and a
    // present sends the screen only the rectangles drawn since the last one.
    bool surfaceWindow = false;
    std::vector<SDL_Rect> unsent;
    bool unsentWhole = false;
    int64_t pixelsSent = 0;
    int partialFrames = 0;
    bool collecting = false;
    Texture* imageTarget = nullptr;  // drawing into an image, at once
    DrawList immediate;
    uint64_t shownSignature = 0;
    bool shownValid = false;       // the output shows the frame of shownSignature
    bool unpresented = false;      // a window's back buffer holds a frame not yet presented
    uint64_t unpresentedSignature = 0;
    int framesDrawn = 0, framesLeftOut = 0;

    // Where draw calls go: the frame while one is collected, else straight
    // onto the target.
    DrawList& Sink() { return collecting && !imageTarget ? frame : immediate; }
    void Flush() {
        if (&Sink() != &immediate || immediate.empty()) return;
        immediate.Play(renderer);
        immediate.Reset();
        if (!imageTarget) shownValid = drawnValid = false;  // the output was drawn on outside a frame
    }
    // Plays the collected frame onto the persistent picture, only where it
    // differs from the one drawn last when that is known, and (windowed)
    // copies the picture to the back buffer.
    void Draw(glm::ivec2 size) {
        if (window && !surfaceWindow && (!windowFrame || windowFrameSize != size)) {
            if (windowFrame) SDL_DestroyTexture(windowFrame);
            windowFrame = size.x > 0 && size.y > 0 ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                       SDL_TEXTUREACCESS_TARGET, size.x, size.y)
                                                   : nullptr;
            if (windowFrame) SDL_SetTextureScaleMode(windowFrame, SDL_ScaleModeNearest);
            windowFrameSize = size;
            drawnValid = false;
        }
        bool viaTexture = window && !surfaceWindow && windowFrame && SDL_SetRenderTarget(renderer, windowFrame) == 0;
        bool persists = viaTexture || !window || surfaceWindow;
        std::optional<std::vector<SDL_Rect>> regions;
        if (drawnValid && drawnSize == size && persists)
            regions = DrawList::Changed(drawn, frame, !SoftwareRenderer());
        if (regions) {
            // Most of the picture changed: drawing it all is no dearer.
            int64_t area = 0;
            for (const SDL_Rect& r : *regions) area += static_cast<int64_t>(r.w) * r.h;
            if (area * 2 > static_cast<int64_t>(size.x) * size.y) regions.reset();
        }
        if (regions) {
            ++partialFrames;
            for (const SDL_Rect& r : *regions) frame.Play(renderer, &r);
            unsent.insert(unsent.end(), regions->begin(), regions->end());
        } else {
            frame.Play(renderer);
            unsentWhole = true;
        }
        if (viaTexture) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_SetTextureBlendMode(windowFrame, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, windowFrame, nullptr, nullptr);
        }
        std::swap(drawn, frame);
        frame.Reset();
        drawnValid = persists;
        drawnSize = size;
    }

    // Shows the window's picture; false when it could not be sent and the
    // next frame must be drawn whole.
    bool PresentWindow(glm::ivec2 size) {
        if (surfaceWindow && !SurfaceFitsWindow()) {
            // The window changed size under the picture (its resize event is
            // still on its way): sending it would overrun the window's image.
            unsent.clear();
            unsentWhole = false;
            drawnValid = false;
            return false;
        }
        if (surfaceWindow && !unsent.empty()) {
            // Regions kept from a frame of another size must not reach past
            // the window's image (X refuses that and ends the program).
            SDL_Rect all{0, 0, 0, 0};
            SDL_GetRendererOutputSize(renderer, &all.w, &all.h);
            std::vector<SDL_Rect> inside;
            for (const SDL_Rect& r : unsent)
                if (SDL_Rect clipped; SDL_IntersectRect(&r, &all, &clipped)) inside.push_back(clipped);
            unsent.swap(inside);
            if (unsent.empty()) unsentWhole = true;
        }
        if (!surfaceWindow || unsentWhole || unsent.empty()) {
            pixelsSent += static_cast<int64_t>(size.x) * size.y;
        } else {
            for (const SDL_Rect& r : unsent) pixelsSent += static_cast<int64_t>(r.w) * r.h;
        }
        if (!surfaceWindow) {
            SDL_RenderPresent(renderer);
        } else {
            SDL_RenderFlush(renderer);
            if (unsentWhole || unsent.empty()) SDL_UpdateWindowSurface(window);
            else SDL_UpdateWindowSurfaceRects(window, unsent.data(), static_cast<int>(unsent.size()));
        }
        unsent.clear();
        unsentWhole = false;
        return true;
    }

    bool SurfaceFitsWindow() const {
        int ww = 0, wh = 0, sw = 0, sh = 0;
        SDL_GetWindowSizeInPixels(window, &ww, &wh);
        return SDL_GetRendererOutputSize(renderer, &sw, &sh) == 0 && ww == sw && wh == sh;
    }

    bool SoftwareRenderer() const {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
    }

    Texture* Track(std::unique_ptr<Texture>& t) {
        if (t) t->serial = nextSerial++;
        return t.get();
    }

    // A process that never shut down still hands its surface, renderer and fonts back.
    ~Impl() { DestroyAll(); }

    void DestroyAll() {
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex->sdl);
        texts.clear();
        for (auto& [k, t] : textures)
            if (t && t->sdl) SDL_DestroyTexture(t->sdl);
        textures.clear();
        for (auto& [k, a] : atlases)
            for (auto& p : a->pages)
                if (p && p->sdl) SDL_DestroyTexture(p->sdl);
        atlases.clear();
        for (auto& [k, t] : images) SDL_DestroyTexture(t->sdl);
        images.clear();
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        fonts.clear();
        fontFiles.clear();
        ++generation;
        frame.Reset();
        immediate.Reset();
        collecting = false;
        imageTarget = nullptr;
        shownValid = unpresented = drawnValid = false;
        drawn.Reset();
        if (windowFrame) SDL_DestroyTexture(windowFrame);
        windowFrame = nullptr;
        surfaceWindow = unsentWhole = false;
        unsent.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }

    // `cjk`: the text has Chinese, Japanese or Korean glyphs, which only the
    // CJK face holds (it has no bold face: SDL_ttf emboldens it).
    TTF_Font* Font(int size, bool bold, bool cjk) {
        auto key = std::make_pair(size, (bold ? 1 : 0) | (cjk ? 2 : 0));
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = cjk ? nullptr : OpenFont(FontFinder::File(kFamilyText, bold), size);
        if (!f && (f = OpenFont(FontFinder::File(kFamilyCjk, false), size)) && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        // Without the game's own fonts the system's sans-serif still shows the text.
        if (!f) f = OpenFont(FontFinder::AnySans(bold), size);
        fonts[key] = f;
        return f;
    }

    // Null when the file cannot be read or is no font.
    TTF_Font* OpenFont(const std::string& file, int size) {
        if (file.empty()) return nullptr;
        auto it = fontFiles.find(file);
        if (it == fontFiles.end()) {
            std::unique_ptr<MappedFile> mapped;
            try {
                mapped = std::make_unique<MappedFile>(file);
            } catch (const AssetError&) {
                // No such face here: the caller falls back to the next one.
            }
            it = fontFiles.emplace(file, std::move(mapped)).first;
        }
        if (!it->second || it->second->size() == 0) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(it->second->data(), static_cast<int>(it->second->size()));
        return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    }

    // Textures are kept in the pixel format of what they are drawn onto, so
    // copies need no conversion per pixel.
    uint32_t TargetFormat() const {
        if (surface) return surface->format->format;
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
        return SDL_PIXELFORMAT_UNKNOWN;
    }

    std::unique_ptr<Texture> FromSurface(SDL_Surface* s) {
        auto t = std::make_unique<Texture>();
        t->w = s->w;
        t->h = s->h;
        uint32_t format = TargetFormat();
        if (format == SDL_PIXELFORMAT_UNKNOWN) {
            t->sdl = SDL_CreateTextureFromSurface(renderer, s);
        } else {
            SDL_Surface* converted = s->format->format == format ? s : SDL_ConvertSurfaceFormat(s, format, 0);
            if (converted) {
                t->sdl = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
                if (t->sdl && SDL_UpdateTexture(t->sdl, nullptr, converted->pixels, converted->pitch) != 0) {
                    SDL_DestroyTexture(t->sdl);
                    t->sdl = nullptr;
                }
                if (converted != s) SDL_FreeSurface(converted);
            }
            if (!t->sdl) t->sdl = SDL_CreateTextureFromSurface(renderer, s);
        }
        if (t->sdl) SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
        t->serial = nextSerial++;
        return t;
    }

    // The software renderer's textures are plain surfaces: a page is decoded
    // straight into one. Other renderers get it a band of rows at a time. Either
    // way no full-size copy of the pixels is alive beside the texture.
    std::unique_ptr<Texture> FromPage(const PixelPage& page, bool measureOpacity) {
        auto t = std::make_unique<Texture>();
        t->serial = nextSerial++;
        t->opaque = measureOpacity;
        t->w = page.width();
        t->h = page.height();
        SDL_RendererInfo info{};
        bool software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
        t->sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                   software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, t->w, t->h);
        if (!t->sdl) return t;
        try {
            void* pixels = nullptr;
            int pitch = 0;
            if (software && SDL_LockTexture(t->sdl, nullptr, &pixels, &pitch) == 0) {
                struct Unlock {
                    SDL_Texture* tex;
                    ~Unlock() { SDL_UnlockTexture(tex); }
                } unlock{t->sdl};
                page.ReadInto(static_cast<uint8_t*>(pixels), pitch);
                for (int y = 0; t->opaque && y < t->h; ++y)
                    t->opaque = RowsOpaque(static_cast<const uint8_t*>(pixels) + y * pitch, t->w);
            } else {
                page.ReadRows(kPageBandRows, [&](const uint8_t* rows, int first, int count) {
                    SDL_Rect band{0, first, t->w, count};
                    SDL_UpdateTexture(t->sdl, &band, rows, t->w * 4);
                    if (t->opaque) t->opaque = RowsOpaque(rows, t->w * count);
                });
            }
        } catch (...) {
            SDL_DestroyTexture(t->sdl);
            throw;
        }
        SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
        return t;
    }

    // A .pix page (the built art) or a PNG; null (logged) when missing or unreadable.
    // `measureOpacity`: find out whether every pixel is opaque (Texture::opaque).
    std::unique_ptr<Texture> LoadImageFile(const std::string& file, bool measureOpacity = false) {
        std::unique_ptr<Texture> t;
        try {
            if (std::filesystem::path(file).extension() == PixelPage::kExtension) {
                t = FromPage(PixelPage(file), measureOpacity);
            } else {
                PixelImage image = PngFile::Read(file);
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.get(), image.width, image.height, 32,
                                                                    image.width * 4, SDL_PIXELFORMAT_ARGB8888);
                if (!s) return nullptr;
                t = FromSurface(s);
                if (measureOpacity) t->opaque = IsOpaque(s);
                SDL_FreeSurface(s);
            }
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return nullptr;
        }
        if (t && t->sdl) {
            SDL_SetTextureScaleMode(t->sdl, SDL_ScaleModeLinear);
        }
        return t;
    }

    Atlas* FindAtlas(const std::string& atlasPath) {
        auto it = atlases.find(atlasPath);
        if (it != atlases.end()) return it->second.get();
        auto atlas = std::make_unique<Atlas>();
        std::string file = Resources::FileFor(atlasPath);
        if (renderer && std::filesystem::is_regular_file(file)) {
            try {
                atlas->index = AtlasIndex::Read(file);
                atlas->pages.resize(atlas->index.pageFiles.size());
                atlas->pageFailed.assign(atlas->index.pageFiles.size(), false);
                for (auto& [name, f] : atlas->index.frames) {
                    Sprite s;
                    s.x = f.x;
                    s.y = f.y;
                    s.w = f.w;
                    s.h = f.h;
                    s.pivot = f.pivot;
                    s.border = f.border;
                    s.pixelsPerUnit = atlas->index.pixelsPerUnit;
                    atlas->frames[name] = s;
                }
            } catch (const std::exception& e) {
                FaultGuard::Report("atlas not loaded", e);
                atlas->index = {};
            }
        }
        return atlases.emplace(atlasPath, std::move(atlas)).first->second.get();
    }

    // Makes the texture of a page and hands it to the page's frames; false
    // (logged once) when the page cannot be used.
    bool LoadPage(Atlas& atlas, int page) {
        if (atlas.pages[page]) return true;
        if (atlas.pageFailed[page]) return false;
        const std::string& file = atlas.index.pageFiles[page];
        auto tex = LoadImageFile(file);
        std::string problem = !tex || !tex->sdl ? "not loaded" : "";
        for (auto& [name, f] : atlas.index.frames)
            if (problem.empty() && f.page == page && (f.x + f.w > tex->w || f.y + f.h > tex->h))
                problem = "frame " + name + " lies outside it";
        if (!problem.empty()) {
            Log::Error("atlas page " + file + ": " + problem);
            if (tex && tex->sdl) SDL_DestroyTexture(tex->sdl);
            atlas.pageFailed[page] = true;
            return false;
        }
        for (auto& [name, f] : atlas.index.frames)
            if (f.page == page) atlas.frames[name].texture = tex.get();
        atlas.pages[page] = std::move(tex);
        return true;
    }
};

Graphics& Graphics::Get() {
    static Graphics g;
    return g;
}

Graphics::Graphics() : impl_(std::make_unique<Impl>()) {}
Graphics::~Graphics() = default;

bool Graphics::ready() const { return impl_->renderer != nullptr; }
bool Graphics::windowed() const { return impl_->window != nullptr; }
void* Graphics::sdlWindow() const { return impl_->window; }

// Whether a renderer's OpenGL is a rasteriser running on the CPU (Mesa's
// llvmpipe, softpipe or swrast, Windows' GDI Generic).
static bool RasterisesOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    std::string lower(reinterpret_cast<const char*>(name));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

static bool InitCommon() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Warning(std::string("SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

bool Graphics::InitWindow(const std::string& title, int w, int h, std::optional<std::pair<int, int>> at) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SDL video: ") + SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    int x = at ? at->first : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = at ? at->second : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    impl_->window = SDL_CreateWindow(title.c_str(), x, y, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        Log::Error(std::string("window: ") + SDL_GetError());
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl_->renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && RasterisesOnCpu(impl_->renderer)) {
        // Such a GL draws every frame's whole window texture and sends the
        // whole window; SDL's software renderer does neither.
        Log::Info("OpenGL draws on the CPU here: the software renderer draws the window");
        SDL_DestroyRenderer(impl_->renderer);
        impl_->renderer = nullptr;
    }
    if (!impl_->renderer) {
        // The window's own pixels, not a texture of another renderer behind them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        Log::Error(std::string("renderer: ") + SDL_GetError());
        return false;
    }
    impl_->surfaceWindow = impl_->SoftwareRenderer();
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    impl_->ttf = InitCommon();
    return true;
}

bool Graphics::InitOffscreen(int w, int h) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        Log::Error(std::string("offscreen surface: ") + SDL_GetError());
        return false;
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        Log::Error(std::string("software renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    impl_->ttf = InitCommon();
    return true;
}

void Graphics::ResizeOffscreen(int w, int h) {
    if (impl_->window) return;
    // Textures belong to the renderer, so everything is reloaded lazily.
    impl_->DestroyAll();
    InitOffscreen(w, h);
}

void Graphics::Shutdown() {
    impl_->DestroyAll();
    if (impl_->ttf) TTF_Quit();
    impl_->ttf = false;
}

glm::ivec2 Graphics::OutputSize() const {
    int w = 0, h = 0;
    if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {w, h};
}

void Graphics::Clear(glm::vec4 letterbox, glm::vec4 viewportColor) {
    auto* r = impl_->renderer;
    if (!r) return;
    SDL_Color c = ToSdl(letterbox);
    c.a = 255;
    impl_->Sink().Clear(c);
    impl_->Flush();
}

void Graphics::FillRect(glm::vec2 tl, glm::vec2 size, glm::vec4 color) {
    auto* r = impl_->renderer;
    if (!r) return;
    impl_->Sink().Fill({tl.x, tl.y, size.x, size.y}, ToSdl(color));
    impl_->Flush();
}

void Graphics::SetClip(glm::vec2 tl, glm::vec2 size) {
    auto* r = impl_->renderer;
    if (!r) return;
    if (size.x <= 0.f || size.y <= 0.f) {
        impl_->Sink().Clip(std::nullopt);
    } else {
        impl_->Sink().Clip(SDL_Rect{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(size.x + 0.5f),
                                    static_cast<int>(size.y + 0.5f)});
    }
    impl_->Flush();
}

void Graphics::DrawTriangles(Texture* tex, const std::vector<Vertex>& verts, const std::vector<int>& indices) {
    auto* r = impl_->renderer;
    if (!r || verts.empty()) return;
    std::vector<SDL_Vertex> sv(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        sv[i].position = {verts[i].pos.x, verts[i].pos.y};
        sv[i].color = ToSdl(verts[i].color);
        sv[i].tex_coord = {std::clamp(verts[i].uv.x, 0.f, 1.f), std::clamp(verts[i].uv.y, 0.f, 1.f)};
    }
    impl_->Sink().Geometry(tex, sv.data(), static_cast<int>(sv.size()), indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size()));
    impl_->Flush();
}

void Graphics::DrawImage(Texture* tex, glm::ivec4 source, glm::vec2 topLeft, glm::vec2 size, bool opaque,
                         glm::vec4 tint) {
    if (!impl_->renderer || !tex) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    impl_->Sink().Copy(tex, {source.x, source.y, source.z, source.w}, {topLeft.x, topLeft.y, size.x, size.y}, opaque,
                       {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)});
    impl_->Flush();
}

void Graphics::BeginFrame() {
    impl_->frame.Reset();
    impl_->collecting = impl_->renderer != nullptr;
}

bool Graphics::EndFrame(bool present) {
    auto& m = *impl_;
    if (!m.collecting) return false;
    m.collecting = false;
    glm::ivec2 size = OutputSize();
    // The same calls onto an output of another size make another picture.
    uint64_t signature = m.frame.signature() ^ (static_cast<uint64_t>(size.x) << 32 | static_cast<uint32_t>(size.y));
    // A window's back buffer is undefined after a present, so only a frame the
    // window already shows can be left out; an offscreen target keeps its pixels.
    bool same = m.shownValid && signature == m.shownSignature && !m.unpresented;
    if (same && (present || !m.window)) {
        ++m.framesLeftOut;
        m.frame.Reset();
        DropStaleTexts();
        return false;
    }
    m.Draw(size);
    ++m.framesDrawn;
    if (m.window && !present) {
        m.unpresented = true;
        m.unpresentedSignature = signature;
    } else {
        m.shownSignature = signature;
        m.shownValid = !m.window || m.PresentWindow(size);
        m.unpresented = false;
    }
    DropStaleTexts();
    return true;
}

void Graphics::InvalidateFrame() { impl_->shownValid = impl_->drawnValid = false; }
int Graphics::framesDrawnInPart() const { return impl_->partialFrames; }
int Graphics::framesDrawn() const { return impl_->framesDrawn; }
int Graphics::framesLeftOut() const { return impl_->framesLeftOut; }
int64_t Graphics::pixelsSent() const { return impl_->pixelsSent; }

Texture* Graphics::CreateImage(int w, int h) {
    auto& m = *impl_;
    if (!m.renderer || w <= 0 || h <= 0) return nullptr;
    uint32_t format = m.TargetFormat();
    auto t = std::make_unique<Texture>();
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    t->sdl = SDL_CreateTexture(m.renderer, format,
                               SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t->sdl) {
        Log::Warning(std::string("image not made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
    t->w = w;
    t->h = h;
    Texture* raw = m.Track(t);
    m.images[raw] = std::move(t);
    return raw;
}

Texture* Graphics::CreatePicture(int w, int h, const uint32_t* argb) {
    auto& m = *impl_;
    if (!m.renderer || w <= 0 || h <= 0 || !argb) return nullptr;
    auto t = std::make_unique<Texture>();
    t->sdl = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t->sdl || SDL_UpdateTexture(t->sdl, nullptr, argb, w * 4) != 0) {
        Log::Warning(std::string("picture not made: ") + SDL_GetError());
        if (t->sdl) SDL_DestroyTexture(t->sdl);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t->sdl, SDL_ScaleModeNearest);
    t->w = w;
    t->h = h;
    Texture* raw = m.Track(t);
    m.images[raw] = std::move(t);
    return raw;
}

void Graphics::ReleaseImage(Texture* image) {
    auto it = impl_->images.find(image);
    if (it == impl_->images.end()) return;
    SDL_DestroyTexture(it->second->sdl);
    impl_->images.erase(it);
}

bool Graphics::BeginImage(Texture* image) {
    auto& m = *impl_;
    if (!m.renderer || !m.images.count(image) || m.imageTarget) return false;
    m.immediate.Play(m.renderer);
    m.immediate.Reset();
    if (SDL_SetRenderTarget(m.renderer, image->sdl) != 0) return false;
    m.imageTarget = image;
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 0);
    SDL_RenderClear(m.renderer);
    return true;
}

void Graphics::EndImage() {
    auto& m = *impl_;
    if (!m.imageTarget) return;
    m.immediate.Play(m.renderer);
    m.immediate.Reset();
    SDL_SetRenderTarget(m.renderer, nullptr);
    ++m.imageTarget->version;
    m.imageTarget = nullptr;
}

unsigned Graphics::generation() const { return impl_->generation; }

void Graphics::DrawQuad(Texture* tex, const glm::vec2 c[4], glm::vec4 uv, glm::vec4 color) {
    std::vector<Vertex> v = {
        {c[0], color, {uv.x, uv.y}}, {c[1], color, {uv.z, uv.y}}, {c[2], color, {uv.z, uv.w}}, {c[3], color, {uv.x, uv.w}}};
    static const std::vector<int> idx = {0, 1, 2, 0, 2, 3};
    DrawTriangles(tex, v, idx);
}

void Graphics::Present() {
    auto& m = *impl_;
    if (m.renderer && m.window && m.unpresented) {
        m.shownSignature = m.unpresentedSignature;
        m.shownValid = m.PresentWindow(OutputSize());
        m.unpresented = false;
    }
    DropStaleTexts();
}

void Graphics::DropStaleTexts() {
    // Drop text textures nobody drew for a while.
    for (auto it = impl_->texts.begin(); it != impl_->texts.end();) {
        if (frame_ - it->second.lastFrame > 600) {
            SDL_DestroyTexture(it->second.tex->sdl);
            it = impl_->texts.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<uint32_t> Graphics::ReadPixels() const {
    glm::ivec2 size = OutputSize();
    std::vector<uint32_t> pixels(static_cast<size_t>(size.x) * size.y);
    if (pixels.empty() || SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                               size.x * 4) != 0)
        return {};
    return pixels;
}

bool Graphics::SavePNG(const std::string& path) {
    auto* r = impl_->renderer;
    if (!r) return false;
    glm::ivec2 size = OutputSize();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string why;
    ok = ok && PngFile::Write(path, static_cast<const uint8_t*>(shot->pixels), shot->w, shot->h, shot->pitch, why);
    SDL_FreeSurface(shot);
    if (!ok) Log::Error("screenshot not written: " + path + (why.empty() ? "" : ": " + why));
    return ok;
}

Texture* Graphics::LoadTexture(const std::string& path) {
    auto it = impl_->textures.find(path);
    if (it != impl_->textures.end()) return it->second.get();
    // The built form loads fastest; a PNG serves where there is none.
    std::string file = Resources::FileFor(path, PixelPage::kExtension);
    if (!std::filesystem::is_regular_file(file)) file = Resources::FileFor(path, ".png");
    auto tex = impl_->renderer ? impl_->LoadImageFile(file, true) : nullptr;
    if (!tex) Log::Warning("texture not found: " + file);
    Texture* raw = tex.get();
    impl_->textures[path] = std::move(tex);
    return raw;
}

glm::ivec2 Graphics::TextureSize(Texture* t) const { return t ? glm::ivec2(t->w, t->h) : glm::ivec2(0); }
bool Graphics::TextureOpaque(Texture* t) const { return t && t->opaque; }

bool Graphics::HasAtlas(const std::string& atlasPath) { return !impl_->FindAtlas(atlasPath)->frames.empty(); }

bool Graphics::HasSprite(const std::string& atlasPath, const std::string& frame) {
    return impl_->FindAtlas(atlasPath)->frames.count(frame) > 0;
}

const Sprite* Graphics::GetSprite(const std::string& atlasPath, const std::string& frame) {
    Atlas* atlas = impl_->FindAtlas(atlasPath);
    auto f = atlas->frames.find(frame);
    if (f == atlas->frames.end()) return nullptr;
    if (!f->second.texture && !impl_->LoadPage(*atlas, atlas->index.frames.at(frame).page)) return nullptr;
    return &f->second;
}

bool Graphics::FindSpriteName(const Sprite* sprite, std::string& atlasPath, std::string& frame) const {
    if (!sprite) return false;
    for (auto& [path, atlas] : impl_->atlases)
        for (auto& [name, s] : atlas->frames)
            if (&s == sprite) {
                atlasPath = path;
                frame = name;
                return true;
            }
    return false;
}

std::vector<std::string> Graphics::LoadedPages() const {
    std::vector<std::string> files;
    for (auto& [path, atlas] : impl_->atlases)
        for (size_t p = 0; p < atlas->pages.size(); ++p)
            if (atlas->pages[p]) files.push_back(std::filesystem::path(atlas->index.pageFiles[p]).filename().string());
    return files;
}

void Graphics::UnloadUnused() {
    for (auto& [k, t] : impl_->texts) SDL_DestroyTexture(t.tex->sdl);
    impl_->texts.clear();
}

namespace {
// Any code point from the CJK radicals (U+2E80) up: three- and four-byte
// UTF-8 sequences whose lead byte is past U+2DFF's.
bool HasCjk(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0xF0) return true;
        if (b >= 0xE3 || (b == 0xE2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xBA))
            return true;
    }
    return false;
}
}  // namespace

Graphics::TextImage Graphics::RenderText(const std::string& text, int size, glm::vec4 color, bool bold, int wrap,
                                         TextAlign align, float outline) {
    if (!impl_->renderer || !impl_->ttf || text.empty() || size <= 0) return {};
    SDL_Color c = ToSdl(color);
    uint32_t rgba = (c.r << 24) | (c.g << 16) | (c.b << 8) | c.a;
    int outlinePx = static_cast<int>(std::lround(outline));
    auto key = std::make_tuple(text, size, rgba, bold, wrap, static_cast<int>(align), outlinePx);
    auto it = impl_->texts.find(key);
    if (it != impl_->texts.end()) {
        it->second.lastFrame = frame_;
        return {it->second.tex.get(), it->second.tex->w, it->second.tex->h};
    }
    TTF_Font* font = impl_->Font(size, bold, HasCjk(text));
    if (!font) return {};
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    auto render = [&](SDL_Color col) {
        return wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), col, wrap)
                        : TTF_RenderUTF8_Blended(font, text.c_str(), col);
    };
    SDL_Surface* fg = render(c);
    if (!fg) return {};
    SDL_Surface* result = fg;
    if (outlinePx > 0) {
        // A dark rim under the glyphs keeps labels readable on any background.
        TTF_SetFontOutline(font, outlinePx);
        SDL_Color rim{static_cast<Uint8>(c.r / 5), static_cast<Uint8>(c.g / 5), static_cast<Uint8>(c.b / 5), c.a};
        if (c.r + c.g + c.b < 200) rim = {255, 255, 255, c.a};
        SDL_Surface* bg = render(rim);
        TTF_SetFontOutline(font, 0);
        if (bg) {
            SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
            SDL_Rect dst{outlinePx, outlinePx, fg->w, fg->h};
            SDL_BlitSurface(fg, nullptr, bg, &dst);
            SDL_FreeSurface(fg);
            result = bg;
        }
    }
    auto tex = impl_->FromSurface(result);
    SDL_FreeSurface(result);
    TextImage img{tex.get(), tex->w, tex->h};
    impl_->texts[key] = {std::move(tex), frame_};
    return img;
}

std::vector<int> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<int> out;
    int n = static_cast<int>(poly.size());
    if (n < 3) return out;
    std::vector<int> idx(n);
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    for (int i = 0; i < n; ++i) idx[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise order
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
    };
    auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            int ip = idx[(i + m - 1) % m], ic = idx[i], in = idx[(i + 1) % m];
            glm::vec2 a = poly[ip], b = poly[ic], c = poly[in];
            if (cross(a, b, c) <= 0) continue;  // reflex or flat
            bool ear = true;
            for (int j = 0; j < m && ear; ++j) {
                int k = idx[j];
                if (k == ip || k == ic || k == in) continue;
                if (inside(poly[k], a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.insert(out.end(), {ip, ic, in});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Degenerate input: fan out what is left rather than drop it.
            for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
            return out;
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace engine
