/*
 * Draws the house adverts and passes presses on them to AdNetwork, which holds the state: the
 * format on screen, the seconds left and whether closing is allowed. The views keep no state of
 * their own and read the network anew at each draw, so the countdown, ring and marbles follow it
 * without timers here. Pictures are built back to front, so the order of the paint calls decides
 * what covers what. Drawing and hit testing share CloseCentre and Strip, which keeps the visible
 * button and banner in line with the areas that take presses.
 */
#include "engine/ads/HouseAdViews.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdPainter.h"

#include <cmath>
#include <string>

namespace engine {

namespace P = AdPainter;

namespace {

const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const glm::vec4 kShade{0.f, 0.f, 0.f, 0.35f};

// A five-pointed star, as a fan around its centre.
void Star(glm::vec2 c, float r, glm::vec4 color) {
    // Ten points, 36 degrees apart, switch between the full radius and 0.45 of it. The outline is
    // not convex, but Polygon still fills it properly: the points average to c, and from there
    // each edge is in plain view.
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = 6.2831853f * i / 10.f;
        float rr = i % 2 ? r * 0.45f : r;
        pts.push_back(c + rr * glm::vec2(std::sin(a), std::cos(a)));
    }
    P::Polygon(pts, color);
}

// Offsets and sizes are multiples of r, so the face scales as one: at r = 62 the ear tips stand
// about 76 units above c. The ears come first so that the head circle hides their lower ends.
void Pig(glm::vec2 c, float r) {
    const glm::vec4 pink{0.98f, 0.62f, 0.70f, 1.f}, dark{0.80f, 0.38f, 0.50f, 1.f};
    P::Polygon({c + glm::vec2(-0.8f, 0.5f) * r, c + glm::vec2(-0.62f, 1.22f) * r, c + glm::vec2(-0.25f, 0.55f) * r}, dark);
    P::Polygon({c + glm::vec2(0.8f, 0.5f) * r, c + glm::vec2(0.62f, 1.22f) * r, c + glm::vec2(0.25f, 0.55f) * r}, dark);
    P::Circle(c, r, pink);
    P::RoundRect(c + glm::vec2(0.f, -0.25f) * r, glm::vec2(0.75f, 0.48f) * r, 0.2f * r, dark);
    P::Circle(c + glm::vec2(-0.14f, -0.25f) * r, 0.08f * r, {0.45f, 0.15f, 0.25f, 1.f});
    P::Circle(c + glm::vec2(0.14f, -0.25f) * r, 0.08f * r, {0.45f, 0.15f, 0.25f, 1.f});
    P::Circle(c + glm::vec2(-0.35f, 0.22f) * r, 0.1f * r, {0.15f, 0.1f, 0.1f, 1.f});
    P::Circle(c + glm::vec2(0.35f, 0.22f) * r, 0.1f * r, {0.15f, 0.1f, 0.1f, 1.f});
}

// Built like Pig, ears before head; the light muzzle must follow the head, and the nose follows
// the muzzle, or they would be hidden.
void Wolf(glm::vec2 c, float r) {
    const glm::vec4 grey{0.50f, 0.54f, 0.62f, 1.f}, light{0.82f, 0.84f, 0.88f, 1.f};
    P::Polygon({c + glm::vec2(-0.9f, 0.3f) * r, c + glm::vec2(-0.6f, 1.2f) * r, c + glm::vec2(-0.15f, 0.7f) * r}, grey);
    P::Polygon({c + glm::vec2(0.9f, 0.3f) * r, c + glm::vec2(0.6f, 1.2f) * r, c + glm::vec2(0.15f, 0.7f) * r}, grey);
    P::Circle(c, r, grey);
    P::Polygon({c + glm::vec2(-0.45f, -0.05f) * r, c + glm::vec2(0.45f, -0.05f) * r, c + glm::vec2(0.f, -0.85f) * r}, light);
    P::Circle(c + glm::vec2(0.f, -0.7f) * r, 0.13f * r, {0.1f, 0.1f, 0.12f, 1.f});
    P::Polygon({c + glm::vec2(-0.55f, 0.3f) * r, c + glm::vec2(-0.15f, 0.18f) * r, c + glm::vec2(-0.4f, 0.08f) * r},
               {0.95f, 0.80f, 0.20f, 1.f});
    P::Polygon({c + glm::vec2(0.55f, 0.3f) * r, c + glm::vec2(0.15f, 0.18f) * r, c + glm::vec2(0.4f, 0.08f) * r},
               {0.95f, 0.80f, 0.20f, 1.f});
}

void AdTag(glm::vec2 c) {
    P::RoundRect(c, {70.f, 38.f}, 10.f, {0.f, 0.f, 0.f, 0.55f});
    P::Text("Ad", c, 24.f, kWhite);
}

void PillButton(glm::vec2 c, glm::vec2 size, const std::string& text, glm::vec4 color) {
    // A darker copy 8 units lower, painted first, shows below the button as a raised edge. A
    // radius of half the height gives fully round ends.
    P::RoundRect(c + glm::vec2(0.f, -8.f), size, size.y * 0.5f, {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.f});
    P::RoundRect(c, size, size.y * 0.5f, color);
    P::Text(text, c, size.y * 0.42f, kWhite);
}

}  // namespace

// In from the top right corner by 64 units, which leaves 24 between the button's 40-unit radius
// and the canvas edges. It is worked out from the canvas size at each call, so it follows a
// resize.
glm::vec2 FullScreenAdView::CloseCentre() {
    glm::vec2 half = Canvas::Size() * 0.5f;
    return {half.x - 64.f, half.y - 64.f};
}

void FullScreenAdView::OnClick(glm::vec2 p) {
    glm::vec2 d = p - CloseCentre();
    // A little room around the button, as on a phone.
    if (std::hypot(d.x, d.y) <= kCloseRadius * 1.4f) {
        // The network decides whether the advert may close. A press here before then still stops
        // at the button and never counts as a click on the advert; the reach is 40 * 1.4 = 56
        // units.
        network_.CloseFullScreen();
        return;
    }
    network_.ClickFullScreen();
}

void FullScreenAdView::DrawOverlay() {
    std::string format = network_.FullScreenFormat();
    if (format == "interstitial") DrawInterstitial();
    else if (format == "rewarded") DrawRewarded();
    else return;
    // Last, so that the picture cannot cover it. With no full-screen format the return above
    // leaves the screen untouched.
    DrawCloseButton();
}

void FullScreenAdView::DrawCloseButton() {
    glm::vec2 c = CloseCentre();
    P::Circle(c, kCloseRadius + 3.f, {1.f, 1.f, 1.f, 0.6f});
    P::Circle(c, kCloseRadius, {0.08f, 0.08f, 0.1f, 0.85f});
    if (network_.CanCloseFullScreen()) {
        float k = kCloseRadius * 0.42f;
        P::Line(c + glm::vec2(-k, -k), c + glm::vec2(k, k), 7.f, kWhite);
        P::Line(c + glm::vec2(-k, k), c + glm::vec2(k, -k), 7.f, kWhite);
    } else {
        // Rounded up, so 4.2 seconds left shows 5. The floor of 1 keeps a 0 from showing while
        // closing is still refused.
        int left = static_cast<int>(std::ceil(network_.FullScreenSecondsLeft()));
        P::Text(std::to_string(std::max(left, 1)), c, 36.f, kWhite);
    }
}

void FullScreenAdView::DrawInterstitial() {
    glm::vec2 size = Canvas::Size();
    glm::vec2 half = size * 0.5f;
    // The sky, sun, clouds and tag hang from the canvas edges, while the title, board and button
    // sit at fixed distances from the centre. A taller canvas therefore adds space between them
    // without stretching the board.
    P::Gradient({0.f, 0.f}, size, {0.30f, 0.66f, 0.94f, 1.f}, {0.80f, 0.94f, 1.f, 1.f});
    P::Circle({-200.f, half.y - 170.f}, 60.f, {1.f, 0.93f, 0.55f, 1.f});
    P::RoundRect({150.f, half.y - 190.f}, {200.f, 54.f}, 27.f, {1.f, 1.f, 1.f, 0.8f});
    P::RoundRect({200.f, half.y - 164.f}, {130.f, 54.f}, 27.f, {1.f, 1.f, 1.f, 0.8f});
    AdTag({-half.x + 60.f, half.y - 50.f});

    P::Text("VORPANE", {0.f, 330.f}, 104.f, kWhite, true, 5.f);
    P::Text("Slice the ground. Save the pigs.", {0.f, 235.f}, 36.f, {0.10f, 0.22f, 0.38f, 1.f});

    // The board: one island cut in two by the player's line.
    const glm::vec4 grass{0.42f, 0.78f, 0.32f, 1.f}, earth{0.55f, 0.38f, 0.22f, 1.f};
    // Each earth shape is its grass shape moved down by 20 units and painted first, so a brown rim
    // shows under the grass as the island's thickness.
    P::Polygon({{-290.f, 40.f}, {-20.f, 70.f}, {-70.f, -200.f}, {-260.f, -170.f}}, earth);
    P::Polygon({{-290.f, 60.f}, {-20.f, 90.f}, {-70.f, -180.f}, {-260.f, -150.f}}, grass);
    P::Polygon({{20.f, 95.f}, {290.f, 60.f}, {260.f, -190.f}, {-30.f, -215.f}}, earth);
    P::Polygon({{20.f, 115.f}, {290.f, 80.f}, {260.f, -170.f}, {-30.f, -195.f}}, grass);
    // Nine dashes along the cut from (40, 170) to (-60, -280). Starts are 56.25 units apart in
    // height and a dash drops 25, which leaves the gaps; its slope nearly matches the line's.
    for (int i = 0; i < 9; ++i) {
        float t = i / 8.f;
        glm::vec2 a = glm::vec2(40.f, 170.f) * (1.f - t) + glm::vec2(-60.f, -280.f) * t;
        P::Line(a, a + glm::vec2(-5.5f, -25.f), 8.f, kWhite);
    }
    Pig({-160.f, -40.f}, 62.f);
    Wolf({150.f, -30.f}, 62.f);
    P::Circle({230.f, -120.f}, 14.f, {0.25f, 0.60f, 0.20f, 1.f});
    P::Circle({-230.f, -110.f}, 14.f, {0.25f, 0.60f, 0.20f, 1.f});

    PillButton({0.f, -400.f}, {430.f, 110.f}, "PLAY NOW", {0.98f, 0.55f, 0.15f, 1.f});
    P::Text("120 levels  -  free to play", {0.f, -510.f}, 30.f, {0.10f, 0.22f, 0.38f, 1.f});
}

void FullScreenAdView::DrawRewarded() {
    glm::vec2 size = Canvas::Size();
    glm::vec2 half = size * 0.5f;
    P::Gradient({0.f, 0.f}, size, {0.32f, 0.16f, 0.58f, 1.f}, {0.08f, 0.04f, 0.22f, 1.f});
    for (int i = 0; i < 14; ++i) {
        // The remainders scatter the dots without a random source, so they stay put from frame to
        // frame. On a canvas 720 wide, i = 4 gives 692 mod 640 = 52, so x = -360 + 40 + 52 = -268;
        // each dot's centre keeps 40 units from the sides.
        glm::vec2 at{-half.x + 40.f + std::fmod(i * 173.f, size.x - 80.f), half.y - 170.f - std::fmod(i * 311.f, 520.f)};
        P::Circle(at, 3.f + (i % 3), {1.f, 1.f, 1.f, 0.6f});
    }
    AdTag({-half.x + 60.f, half.y - 50.f});

    // The countdown: a ring that fills as the video plays.
    double length = network_.settings().rewardedSeconds;
    double left = network_.FullScreenSecondsLeft();
    bool watched = network_.FullScreenWatchedToEnd();
    // The share played, from 0 to 1: with 30 seconds in all and 12 left it is 0.6. It drives the
    // ring, the marbles and the bar at the bottom, so the three agree.
    float done = watched ? 1.f : static_cast<float>(1.0 - left / length);
    glm::vec2 pill{0.f, half.y - 64.f};
    P::RoundRect(pill, {360.f, 64.f}, 32.f, watched ? glm::vec4{0.20f, 0.70f, 0.35f, 0.95f} : kShade);
    // Moved right by 26 units to leave room for the ring at the pill's left end.
    P::Text(watched ? "Reward earned!" : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s",
            pill + glm::vec2(26.f, 0.f), 30.f, kWhite);
    // A faint full ring marks the path, and the white part grows over it. At done = 0 Arc draws
    // nothing, so only the faint ring shows.
    P::Arc(pill + glm::vec2(-142.f, 0.f), 18.f, 6.f, 0.f, 1.f, {1.f, 1.f, 1.f, 0.3f});
    P::Arc(pill + glm::vec2(-142.f, 0.f), 18.f, 6.f, 0.f, done, kWhite);

    P::Text("MARBLE DRIFT", {0.f, 330.f}, 76.f, {1.f, 0.86f, 0.35f, 1.f}, true, 5.f);
    P::Text("Roll, drift and catch every star", {0.f, 240.f}, 34.f, {0.88f, 0.84f, 1.f, 1.f});

    // A curved track with marbles on it; the lead marble rolls with the video.
    P::Arc({0.f, -60.f}, 230.f, 56.f, 0.62f, 1.38f, {0.20f, 0.10f, 0.38f, 1.f});
    P::Arc({0.f, -60.f}, 230.f, 44.f, 0.62f, 1.38f, {0.45f, 0.30f, 0.75f, 1.f});
    const glm::vec4 marbles[3] = {{0.95f, 0.35f, 0.40f, 1.f}, {0.30f, 0.75f, 0.95f, 1.f}, {0.40f, 0.90f, 0.50f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        // Positions stay within 0.70 to 1.30 turns, inside the track's 0.62 to 1.38. A marble that
        // passes the right end starts again at the left: at done = 0.9 the third has 1.14, which
        // wraps to 0.14 and lands at 0.784 turns.
        float a = 6.2831853f * (0.70f + 0.6f * std::fmod(done + i * 0.12f, 1.f));
        glm::vec2 at = glm::vec2(0.f, -60.f) + 230.f * glm::vec2(std::sin(a), std::cos(a));
        P::Circle(at, 30.f, marbles[i]);
        P::Circle(at + glm::vec2(-9.f, 9.f), 9.f, {1.f, 1.f, 1.f, 0.7f});
    }
    Star({-150.f, 60.f}, 34.f, {1.f, 0.86f, 0.35f, 1.f});
    Star({150.f, 90.f}, 26.f, {1.f, 0.86f, 0.35f, 1.f});
    Star({0.f, -20.f}, 44.f, {1.f, 0.86f, 0.35f, 1.f});

    PillButton({0.f, -400.f}, {430.f, 110.f}, "INSTALL", {0.22f, 0.75f, 0.40f, 1.f});
    P::Text(watched ? "Close the video to collect your reward" : "Watch to the end to earn your reward",
            {0.f, -510.f}, 28.f, {0.88f, 0.84f, 1.f, 1.f});
    // How far the video has played.
    P::Rect({0.f, -half.y + 6.f}, {size.x, 12.f}, {1.f, 1.f, 1.f, 0.2f});
    // The centre moves by half the width, which pins the left end to the canvas edge. At 720 units
    // and done = 0.25 the bar is 180 wide, centred at -270, and spans -360 to -180.
    P::Rect({-half.x + size.x * done * 0.5f, -half.y + 6.f}, {size.x * done, 12.f}, {1.f, 0.86f, 0.35f, 1.f});
}

UIRect::Rect BannerAdView::Strip() const {
    glm::vec2 half = Canvas::Size() * 0.5f;
    // 400 units span a phone's width: the canvas is 720 units wide.
    float w = std::min(Canvas::Size().x, network_.bannerWidth() * 1.8f);
    float h = 100.f;
    // Half the height in from the edge, so the strip lies flush with the top or bottom.
    float y = network_.bannerPosition() == BannerPosition::TopCenter ? half.y - h * 0.5f : -half.y + h * 0.5f;
    UIRect::Rect r;
    r.centre = {0.f, y};
    r.size = {w, h};
    return r;
}

// A full-screen advert covers the banner, whichever came first.
bool BannerAdView::Covers(glm::vec2 p) const {
    // Matches the test in DrawOverlay, so a banner that is not drawn takes no presses.
    return network_.BannerShowing() && network_.FullScreenFormat().empty() && Strip().Contains(p);
}

// The whole strip is one target; PLAY is only drawn, with no press area of its own.
void BannerAdView::OnClick(glm::vec2) { network_.ClickBanner(); }

void BannerAdView::DrawOverlay() {
    if (!network_.BannerShowing() || !network_.FullScreenFormat().empty()) return;
    UIRect::Rect r = Strip();
    glm::vec2 c = r.centre, h = r.size * 0.5f;
    P::Gradient(c, r.size, {1.f, 1.f, 1.f, 1.f}, {0.88f, 0.93f, 0.98f, 1.f});
    P::Rect({c.x, c.y + h.y - 1.5f}, {r.size.x, 3.f}, {0.75f, 0.80f, 0.88f, 1.f});
    P::Rect({c.x, c.y - h.y + 1.5f}, {r.size.x, 3.f}, {0.75f, 0.80f, 0.88f, 1.f});
    // The game's icon: an island cut by a line.
    glm::vec2 icon{c.x - h.x + 60.f, c.y};
    // The icon and texts are placed from the strip's left end, the button and tag from its right,
    // so a narrower banner closes the gap between them.
    P::RoundRect(icon, {76.f, 76.f}, 18.f, {0.30f, 0.66f, 0.94f, 1.f});
    P::Polygon({icon + glm::vec2(-28.f, 10.f), icon + glm::vec2(-4.f, 14.f), icon + glm::vec2(-10.f, -24.f),
                icon + glm::vec2(-26.f, -20.f)},
               {0.42f, 0.78f, 0.32f, 1.f});
    P::Polygon({icon + glm::vec2(4.f, 16.f), icon + glm::vec2(28.f, 12.f), icon + glm::vec2(26.f, -22.f),
                icon + glm::vec2(-4.f, -26.f)},
               {0.42f, 0.78f, 0.32f, 1.f});
    P::Line(icon + glm::vec2(6.f, 30.f), icon + glm::vec2(-8.f, -32.f), 4.f, kWhite);
    P::Text("Vorpane", {icon.x + 150.f, c.y + 16.f}, 32.f, {0.10f, 0.22f, 0.38f, 1.f});
    P::Text("Slice, save, win!", {icon.x + 150.f, c.y - 20.f}, 22.f, {0.35f, 0.45f, 0.55f, 1.f}, false);
    PillButton({c.x + h.x - 100.f, c.y + 4.f}, {150.f, 56.f}, "PLAY", {0.98f, 0.55f, 0.15f, 1.f});
    P::RoundRect({c.x + h.x - 22.f, c.y + h.y - 16.f}, {34.f, 20.f}, 5.f, {0.f, 0.f, 0.f, 0.45f});
    P::Text("Ad", {c.x + h.x - 22.f, c.y + h.y - 16.f}, 14.f, kWhite);
}

}  // namespace engine
