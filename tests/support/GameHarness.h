#pragma once
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

class TempDataFolder;
class VorpaneGameScene;

// Drives the real game headless: one offscreen application per test process
// (TestProcess), a clean world for every harness: no scene, timer or touch
// left from before, and a data folder of its own that goes with the harness.
class GameHarness {
public:
    explicit GameHarness(int width = 720, int height = 1280);
    // Plays in a data folder the caller made (and keeps) instead of a fresh one.
    struct InFolder {
        std::string path;  // empty: a fresh folder
    };
    explicit GameHarness(InFolder folder, int width = 720, int height = 1280);
    ~GameHarness();

    void LoadScene(const std::string& name);
    void PlayLevel(int level);  // what a level tile does
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    // Touches in world units, like a script's draw-line.
    void DrawLine(glm::vec2 from, glm::vec2 to, float seconds = 0.2f);
    void Tap(glm::vec2 world);
    VorpaneGameScene* scene() const;
    std::string LabelText(const std::string& objectName) const;
    static std::string SourceDir() { return VORPANE_SOURCE_DIR; }
    // Makes the normal list hold `count` levels with ids 1..count; levels
    // beyond the shipped set borrow the first level's layout and solution.
    void EnsureLevels(int count);

private:
    std::unique_ptr<TempDataFolder> folder_;
    std::string extraDir_;
    std::vector<std::string> savedDirs_;
};
