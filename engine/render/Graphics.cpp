#include "engine/render/Graphics.h"

#include "engine/app/FaultGuard.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

namespace engine {

struct Texture {
    SDL_Texture* sdl = nullptr;
    int w = 0, h = 0;
};

namespace {

struct Atlas {
    std::vector<std::unique_ptr<Texture>> pages;
    std::map<std::string, Sprite> frames;
};

SDL_Color ToSdl(glm::vec4 c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kFontCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace

struct Graphics::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    std::map<std::string, std::unique_ptr<Texture>> textures;
    std::map<std::string, std::unique_ptr<Atlas>> atlases;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (size, style) -> font
    struct CachedText {
        std::unique_ptr<Texture> tex;
        int lastFrame = 0;
    };
    std::map<std::tuple<std::string, int, uint32_t, bool, int, int, int>, CachedText> texts;
    bool ttf = false;

    void DestroyAll() {
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex->sdl);
        texts.clear();
        for (auto& [k, t] : textures)
            if (t && t->sdl) SDL_DestroyTexture(t->sdl);
        textures.clear();
        for (auto& [k, a] : atlases)
            for (auto& p : a->pages)
                if (p->sdl) SDL_DestroyTexture(p->sdl);
        atlases.clear();
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        fonts.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }

    TTF_Font* Font(int size, bool bold) {
        auto key = std::make_pair(size, bold ? 1 : 0);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, size);
        if (!f) f = TTF_OpenFont(kFontCjk, size);
        fonts[key] = f;
        return f;
    }

    std::unique_ptr<Texture> FromSurface(SDL_Surface* s) {
        auto t = std::make_unique<Texture>();
        t->sdl = SDL_CreateTextureFromSurface(renderer, s);
        t->w = s->w;
        t->h = s->h;
        if (t->sdl) SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
        return t;
    }

    std::unique_ptr<Texture> LoadPng(const std::string& file) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return nullptr;
        auto t = FromSurface(s);
        SDL_FreeSurface(s);
        if (t && t->sdl) {
            SDL_SetTextureScaleMode(t->sdl, SDL_ScaleModeLinear);
        }
        return t;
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

static bool InitCommon() {
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) Log::Warning(std::string("SDL_image: ") + IMG_GetError());
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Warning(std::string("SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

bool Graphics::InitWindow(const std::string& title, int w, int h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("SDL video: ") + SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        Log::Error(std::string("window: ") + SDL_GetError());
        return false;
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) {
        Log::Error(std::string("renderer: ") + SDL_GetError());
        return false;
    }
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
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_RenderClear(r);
}

void Graphics::FillRect(glm::vec2 tl, glm::vec2 size, glm::vec4 color) {
    auto* r = impl_->renderer;
    if (!r) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_FRect rect{tl.x, tl.y, size.x, size.y};
    SDL_RenderFillRectF(r, &rect);
}

void Graphics::SetClip(glm::vec2 tl, glm::vec2 size) {
    auto* r = impl_->renderer;
    if (!r) return;
    if (size.x <= 0.f || size.y <= 0.f) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    SDL_Rect rect{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(size.x + 0.5f),
                  static_cast<int>(size.y + 0.5f)};
    SDL_RenderSetClipRect(r, &rect);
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
    SDL_RenderGeometry(r, tex ? tex->sdl : nullptr, sv.data(), static_cast<int>(sv.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Graphics::DrawQuad(Texture* tex, const glm::vec2 c[4], glm::vec4 uv, glm::vec4 color) {
    std::vector<Vertex> v = {
        {c[0], color, {uv.x, uv.y}}, {c[1], color, {uv.z, uv.y}}, {c[2], color, {uv.z, uv.w}}, {c[3], color, {uv.x, uv.w}}};
    static const std::vector<int> idx = {0, 1, 2, 0, 2, 3};
    DrawTriangles(tex, v, idx);
}

void Graphics::Present() {
    if (impl_->renderer && impl_->window) SDL_RenderPresent(impl_->renderer);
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
    ok = ok && IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (!ok) Log::Error("screenshot not written: " + path);
    return ok;
}

Texture* Graphics::LoadTexture(const std::string& path) {
    auto it = impl_->textures.find(path);
    if (it != impl_->textures.end()) return it->second.get();
    std::string file = Resources::FileFor(path, ".png");
    auto tex = impl_->renderer ? impl_->LoadPng(file) : nullptr;
    if (!tex) Log::Warning("texture not found: " + file);
    Texture* raw = tex.get();
    impl_->textures[path] = std::move(tex);
    return raw;
}

glm::ivec2 Graphics::TextureSize(Texture* t) const { return t ? glm::ivec2(t->w, t->h) : glm::ivec2(0); }

bool Graphics::HasAtlas(const std::string& atlasPath) {
    GetSprite(atlasPath, "");
    auto it = impl_->atlases.find(atlasPath);
    return it != impl_->atlases.end() && it->second && !it->second->frames.empty();
}

const Sprite* Graphics::GetSprite(const std::string& atlasPath, const std::string& frame) {
    auto it = impl_->atlases.find(atlasPath);
    if (it == impl_->atlases.end()) {
        auto atlas = std::make_unique<Atlas>();
        std::string file = Resources::FileFor(atlasPath);
        if (impl_->renderer && std::filesystem::is_regular_file(file)) {
            try {
                Json j = ParseJson(Resources::ReadFile(file), file);
                std::string dir = std::filesystem::path(file).parent_path().string();
                float ppu = j.value("pixelsPerUnit", 100.f);
                for (auto& page : j.at("pages")) {
                    auto tex = impl_->LoadPng(dir + "/" + page.get<std::string>());
                    if (!tex) throw AssetError(file + ": page " + page.get<std::string>() + " not loaded");
                    atlas->pages.push_back(std::move(tex));
                }
                for (auto& [name, f] : j.at("frames").items()) {
                    Sprite s;
                    size_t page = f.value("page", 0);
                    if (page >= atlas->pages.size()) throw AssetError(file + ": frame " + name + " has no page");
                    s.texture = atlas->pages[page].get();
                    s.x = f.at("x").get<int>();
                    s.y = f.at("y").get<int>();
                    s.w = f.at("w").get<int>();
                    s.h = f.at("h").get<int>();
                    s.pixelsPerUnit = ppu;
                    if (f.contains("pivot")) s.pivot = {f["pivot"][0].get<float>(), f["pivot"][1].get<float>()};
                    if (f.contains("border"))
                        s.border = {f["border"][0].get<float>(), f["border"][1].get<float>(), f["border"][2].get<float>(),
                                    f["border"][3].get<float>()};
                    atlas->frames[name] = s;
                }
            } catch (const std::exception& e) {
                FaultGuard::Report("atlas not loaded", e);
                atlas->frames.clear();
            }
        }
        it = impl_->atlases.emplace(atlasPath, std::move(atlas)).first;
    }
    auto f = it->second->frames.find(frame);
    return f == it->second->frames.end() ? nullptr : &f->second;
}

void Graphics::UnloadUnused() {
    for (auto& [k, t] : impl_->texts) SDL_DestroyTexture(t.tex->sdl);
    impl_->texts.clear();
}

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
    TTF_Font* font = impl_->Font(size, bold);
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
