#pragma once

namespace engine {

// The engine's quality levels (0 lowest .. 5 highest). The renderer uses the
// level to pick texture filtering.
class QualitySettings {
public:
    static void SetQualityLevel(int level, bool applyExpensiveChanges);
    static int GetQualityLevel() { return level_; }

private:
    static inline int level_ = 5;
};

}  // namespace engine
