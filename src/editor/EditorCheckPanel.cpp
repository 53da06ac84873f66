/*
 * Shows a level report as a coloured title and a text body, then sizes the text area to fit. Show
 * builds a statistics text for a passed level or a list of failures, and Close hides the panel.
 * Awake must have found both labels first, because Show uses them without a test.
 */
#include "editor/EditorCheckPanel.h"

#include "editor/EditorParts.h"
#include "editor/EditorTexts.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "levelcheck/LevelChecker.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
constexpr float kLineHeight = 31.f, kTextTop = 185.f;
constexpr size_t kCharsPerLine = 44;
}  // namespace

void EditorCheckPanel::Awake() {
    lblCheckTitle = EditorParts::Get<engine::Label>(gameObject(), "lblCheckTitle");
    lblCheckResult = EditorParts::Get<engine::Label>(gameObject(), "lblCheckResult");
    EditorParts::OnPress(gameObject(), "btnCheckClose", [this] { Close(); });
}

void EditorCheckPanel::Show(const LevelReport& report) {
    gameObject()->SetActive(true);
    const glm::vec4 good{0.55f, 0.92f, 0.45f, 1.f}, bad{1.f, 0.45f, 0.4f, 1.f};
    lblCheckTitle->SetText(engine::Localization::Format(
        report.ok() ? EditorTexts::kCheckPassedKey : EditorTexts::kCheckFailedKey, {std::to_string(report.id)}));
    lblCheckTitle->color = report.ok() ? good : bad;
    std::string body;
    if (report.ok()) {
        body = fmt::format("level {}  {} line{}  ok\nrandom-win {:.2f} %\nhint clearance {:.2f}", report.id, report.lines,
                           report.lines == 1 ? "" : "s", 100 * report.winShare, report.hintClearance);
        for (size_t i = 0; i < report.replacedLineShares.size(); ++i)
            body += fmt::format("\nline {} replaced at random wins {:.0f} %", i + 1, 100 * report.replacedLineShares[i]);
    } else {
        // The line break goes before each failure except the first, so no empty line is counted
        // below.
        for (const auto& f : report.failures) body += (body.empty() ? "" : "\n") + fmt::format("FAILED: {}", f);
    }
    lblCheckResult->SetText(body);
    // The text hangs from the top of its area, a line's height per line.
    if (auto* rect = lblCheckResult->gameObject()->GetComponent<engine::UIRect>()) {
        // One line plus one for each break; the loop then adds the extra lines from wrapping.
        float lines = 1.f + static_cast<float>(std::count(body.begin(), body.end(), '\n'));
        for (size_t start = 0, end; start < body.size(); start = end + 1) {
            end = body.find('\n', start);
            if (end == std::string::npos) end = body.size();
            // Whole division estimates the wrapping: 100 characters add 2 lines, and exactly 44
            // already add 1.
            lines += static_cast<float>((end - start) / kCharsPerLine);  // long reasons wrap
        }
        rect->size.y = lines * kLineHeight;
        // Keeps the top edge at kTextTop as the height grows: 3 lines are 93 high, so the centre
        // sits at 185 - 46.5 = 138.5.
        lblCheckResult->gameObject()->localPosition.y = kTextTop - rect->size.y / 2.f;
    }
}

void EditorCheckPanel::Close() { gameObject()->SetActive(false); }
