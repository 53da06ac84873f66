#pragma once

// Escape on the desktop: presses the top dialog's closing button, or the
// back button of a screen that has one, as a tap on it would.
class BackKey {
public:
    static void Install();
    // One frame's look at the keyboard (the frame hook).
    static void Frame();
};
