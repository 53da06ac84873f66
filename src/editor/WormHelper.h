#pragma once

// The four ways a placed element can face.
enum class RotationType : int { Up = 0, Right = 1, Down = 2, Left = 3 };

class WormHelper {
public:
    // Degrees of turn for a rotation step: Up 0, Right 90, Down 180, Left 270, anything else 0.
    static float GetRotation(int rotationType) {
        return rotationType >= 0 && rotationType <= 3 ? 90.f * static_cast<float>(rotationType) : 0.f;
    }
    // The scene turns counter-clockwise for positive angles; the steps are
    // named clockwise (Right faces right), so views turn the other way.
    static float ScreenRotation(int rotationType) { return -GetRotation(rotationType); }
};
