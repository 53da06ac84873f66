#pragma once
#include <string>

// Process set-up of the game: components, scenes, settings and tables.
class GameBoot {
public:
    // Registers components and scenes (safe to call more than once).
    static void RegisterAll();
    // Reads settings and tables; on a bad file returns false with the message.
    static bool LoadData(std::string& error);
    static const char* FirstScene() { return "LoadingScene"; }
};
