#pragma once

// Tells the player, over the first screen that can show a dialog (never the
// loading screen, which a dialog would not outlive), that progress cannot be
// saved now and why; once per run (engine::StorageAlert).
class StorageNotice {
public:
    static constexpr const char* kLead = "Progress cannot be saved now: ";
    // Adds the frame hook that shows it; once per process.
    static void Install();
};
