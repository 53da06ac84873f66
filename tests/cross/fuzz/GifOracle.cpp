/*
 * Decodes the bytes as a GIF and holds the result against the decoder's own limits. A GifError
 * counts as a proper refusal, another standard exception as a failure.
 */
#include "GifOracle.h"

#include "engine/gif/GifAnimation.h"

std::string CheckGifBytes(std::string_view bytes) {
    using engine::GifAnimation;
    try {
        GifAnimation a = GifAnimation::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        if (a.width <= 0 || a.height <= 0 || a.width > GifAnimation::kMaxSide || a.height > GifAnimation::kMaxSide)
            return "canvas outside the limits";
        if (a.frames.empty() || int(a.frames.size()) > GifAnimation::kMaxFrames) return "frame count outside the limits";
        for (const auto& f : a.frames) {
            // The cast comes first so that the product is worked out in size_t and not in int.
            if (f.pixels.size() != size_t(a.width) * a.height) return "a frame is not the canvas's size";
            if (f.delayMs < GifAnimation::kShortestDelayMs) return "a delay below the shortest";
        }
    } catch (const engine::GifError& e) {
        // A message of five characters or fewer counts as giving no reason.
        if (std::string(e.what()).size() <= 5) return "a refusal without a reason";
    } catch (const std::exception& e) {
        return std::string("not a GifError: ") + e.what();
    }
    return "";
}
