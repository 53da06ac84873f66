#pragma once

// What one test or benchmark process shares: a data folder of its own
// (nothing reaches the player's real folders), the offscreen application made
// once on first use, and an orderly end that leaves no folder and no
// allocation behind.
class TestProcess {
public:
    // Makes the process's data folder the first time.
    static void UseProcessFolder();
    // Initialises the headless application the first time; later calls resize it.
    static void StartApplication(int width, int height);
    // Shuts the application down and removes the process's folder; safe to repeat.
    static void End();
};
