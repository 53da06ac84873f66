/*
 * Registers the script commands that drive the open level editor, largely by calling the same
 * handlers as its click events. Each registration pairs an action with a check of its arguments,
 * and the actions index and dereference arguments without testing them again, so they rely on that
 * check having passed. The editor is looked up when a command runs; with none open, the editing
 * commands set error and return false. The piece, actor, check and upload commands also need
 * layout mode, so a script runs editor-mode layout before them.
 */
#include "editor/EditorScriptCommands.h"

#include "editor/EditorLayoutMode.h"
#include "editor/EditorScene.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/ui/UI.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using Args = std::vector<std::string>;
constexpr double kReach = 1000000.0;  // the script's coordinate range

// Both coordinates must parse as decimals within kReach either side of zero; one bad half voids
// the whole point.
std::optional<glm::vec2> Point(const std::string& x, const std::string& y) {
    auto px = engine::StrictNumber::Decimal(x, -kReach, kReach);
    auto py = engine::StrictNumber::Decimal(y, -kReach, kReach);
    if (!px || !py) return std::nullopt;
    return glm::vec2(static_cast<float>(*px), static_cast<float>(*py));
}

// "x,y" as one word.
std::optional<glm::vec2> PointWord(const std::string& word) {
    // The split is at the first comma: "120,-40" gives 120 and -40, while a word without a comma
    // gives no point.
    size_t comma = word.find(',');
    if (comma == std::string::npos) return std::nullopt;
    return Point(word.substr(0, comma), word.substr(comma + 1));
}

// Reads Instance at each call because the scene can open or close after the commands are
// registered. A null return comes with error filled in.
EditorScene* Editor(std::string& error) {
    if (!EditorScene::Instance) error = "the editor is not open";
    return EditorScene::Instance;
}

EditorLayoutMode* Layout(std::string& error) {
    EditorScene* editor = Editor(error);
    if (!editor) return nullptr;
    // The layout component can exist while the grid is being edited, so the mode is tested as well
    // as the pointer.
    if (!editor->layoutMode || editor->mode != EditorScene::Mode::Layout) {
        error = "the editor is not in layout mode (editor-mode layout)";
        return nullptr;
    }
    return editor->layoutMode;
}

// Builds a check that accepts exactly n arguments. It looks at the count only, so the text of an
// argument is left to the action.
engine::ScriptRunner::Check Count(size_t n, const char* usage) {
    return [n, usage](const Args& args, std::string& error) {
        if (args.size() == n) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
}

// Registers a command without arguments. With no editor open, && stops at the null pointer and act
// is not called; otherwise act's return value becomes the command's result.
void Plain(const std::string& name, std::function<bool(EditorScene&, std::string&)> act) {
    engine::ScriptRunner::AddCommand(
        name,
        [act](const Args&, const std::string&, std::string& error) {
            EditorScene* editor = Editor(error);
            return editor && act(*editor, error);
        },
        Count(0, name.c_str()));
}

// Expects a point as the last two arguments, starting at index from: with from = 1, "wolf 10 20"
// has the required three. The size is tested first, which keeps the two index reads in range.
bool CheckPoint(const Args& args, std::string& error, const char* usage, size_t from) {
    if (args.size() != from + 2 || !Point(args[from], args[from + 1])) {
        error = std::string("usage: ") + usage;
        return false;
    }
    return true;
}

}  // namespace

void RegisterEditorScriptCommands() {
    using engine::ScriptRunner;
    ScriptRunner::AddCommand(
        "editor-load",
        [](const Args& args, const std::string&, std::string& error) {
            EditorScene* editor = Editor(error);
            if (!editor) return false;
            // The click handler takes no number, so the argument is put in the level field before
            // it is called. Returning true means the load was requested, not that the level was
            // found.
            editor->levelInputField->text = args[0];
            editor->OnLoadClicked();
            return true;
        },
        Count(1, "editor-load N"));
    Plain("editor-next", [](EditorScene& e, std::string&) {
        e.OnNextClicked();
        return true;
    });
    Plain("editor-try", [](EditorScene& e, std::string&) {
        e.OnTryClicked();
        return true;
    });
    Plain("editor-save", [](EditorScene& e, std::string&) {
        e.OnSaveClicked();
        return true;
    });
    Plain("editor-undo", [](EditorScene& e, std::string&) {
        e.OnUndoClicked();
        return true;
    });
    Plain("editor-new", [](EditorScene& e, std::string&) {
        e.StartNewLevel();
        return true;
    });
    ScriptRunner::AddCommand(
        "editor-mode",
        [](const Args& args, const std::string&, std::string& error) {
            EditorScene* editor = Editor(error);
            if (!editor) return false;
            // Any word but "layout" would select the grid here; the check below admits just the
            // two names.
            editor->SetMode(args[0] == "layout" ? EditorScene::Mode::Layout : EditorScene::Mode::Grid);
            return true;
        },
        [](const Args& args, std::string& error) {
            if (args.size() == 1 && (args[0] == "grid" || args[0] == "layout")) return true;
            error = "usage: editor-mode grid|layout";
            return false;
        });
    // A whole piece at once, as the Piece tool makes it.
    ScriptRunner::AddCommand(
        "editor-piece",
        [](const Args& args, const std::string&, std::string& error) {
            EditorLayoutMode* layout = Layout(error);
            if (!layout) return false;
            // The tool is set before the first press so that every point counts as a corner of the
            // piece; ClosePiece then ends it after the last one.
            layout->SetTool(EditorLayoutMode::Tool::Piece);
            for (const std::string& word : args) layout->PressAt(*PointWord(word));
            layout->ClosePiece();
            return true;
        },
        [](const Args& args, std::string& error) {
            bool ok = args.size() >= 3;
            // Once ok is false the remaining words are no longer parsed. The action can
            // dereference PointWord because each word has passed here.
            for (const std::string& word : args) ok = ok && PointWord(word);
            if (!ok) error = "usage: editor-piece X,Y X,Y X,Y ... (three corners or more)";
            return ok;
        });
    ScriptRunner::AddCommand(
        "editor-actor",
        [](const Args& args, const std::string&, std::string& error) {
            EditorLayoutMode* layout = Layout(error);
            if (!layout) return false;
            using Tool = EditorLayoutMode::Tool;
            const std::string& kind = args[0];
            // House is the fallback of this chain, so a new kind must be added both here and in
            // the check, or it would place a house.
            layout->SetTool(kind == "wolf" ? Tool::Wolf : kind == "pig" ? Tool::Pig : kind == "grass" ? Tool::Grass
                            : kind == "diamond" ? Tool::Diamond : Tool::House);
            layout->PressAt(*Point(args[1], args[2]));
            return true;
        },
        [](const Args& args, std::string& error) {
            const char* usage = "editor-actor wolf|pig|grass|diamond|house X Y";
            if (args.empty() || (args[0] != "wolf" && args[0] != "pig" && args[0] != "grass" && args[0] != "diamond" &&
                                 args[0] != "house")) {
                error = std::string("usage: ") + usage;
                return false;
            }
            return CheckPoint(args, error, usage, 1);
        });
    Plain("editor-check", [](EditorScene& e, std::string& error) {
        EditorLayoutMode* layout = Layout(error);
        if (!layout) return false;
        // Checks the level as it stands on the board now. expect-editor-check reads the stored
        // report and runs no check itself, so run this again after an edit.
        layout->Check(*e.CreateLevelConfig());
        return true;
    });
    Plain("editor-upload", [](EditorScene& e, std::string& error) {
        EditorLayoutMode* layout = Layout(error);
        if (!layout) return false;
        layout->Upload(*e.CreateLevelConfig());
        return true;
    });
    // expect-editor-check ok, or the words one of the failures holds.
    ScriptRunner::AddCommand(
        "expect-editor-check",
        [](const Args& args, const std::string& rest, std::string& error) {
            EditorLayoutMode* layout = Layout(error);
            if (!layout) return false;
            const auto& report = layout->lastReport();
            // A missing report is an error of its own, so an expectation cannot pass before a
            // check has run.
            if (!report) {
                error = "no check has run (editor-check)";
                return false;
            }
            std::string summary = report->ok() ? "ok" : "";
            for (const auto& f : report->failures) summary += (summary.empty() ? "" : "; ") + f;
            // "ok" demands a clean report. Other text demands a failed one and is searched for,
            // case-sensitively, in the joined failures: "too small; no pig" matches "no pig".
            if (rest == "ok" ? report->ok() : (!report->ok() && summary.find(rest) != std::string::npos)) return true;
            error = "the check says: " + summary;
            return false;
        },
        [](const Args& args, std::string& error) {
            if (!args.empty()) return true;
            error = "usage: expect-editor-check ok|FAILURE";
            return false;
        });
    // The level-design server answers in wall-clock time, headless frames take none:
    // the script holds until nothing is in flight, for at most 20 s.
    ScriptRunner::AddCommand(
        "wait-saves",
        [](const Args&, const std::string&, std::string&) {
            // The deadline is fixed when the command runs and copied into the poll. A steady clock
            // keeps it unaffected by changes to the system time.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            engine::ScriptRunner::HoldUntil([giveUp] {
                if (engine::HttpClient::Get().InFlight() == 0) return true;
                if (std::chrono::steady_clock::now() > giveUp) {
                    engine::Log::Warning("wait-saves: gave up after 20 s");
                    // Returning true ends the hold, so a timeout leaves a warning and the script
                    // goes on.
                    return true;
                }
                // The short sleep lets real time pass between polls without spinning the
                // processor.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            });
            return true;
        },
        Count(0, "wait-saves"));
}
