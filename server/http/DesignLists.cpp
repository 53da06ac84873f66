/*
 * Decides what the level editor may save and where it goes. A save path is mapped to a fixed file,
 * a posted list is parsed, checked whole and written out again in one layout, and a posted layout
 * is test-loaded. Problems found in the posted data are thrown as DesignError. The formatting
 * helpers check nothing themselves and rely on the checks having run first.
 */
#include "server/http/DesignLists.h"

#include "engine/json/Json.h"
#include "levelformat/LevelFormat.h"
#include "progression/AppConstant.h"

#include <cmath>
#include <set>

namespace {

using engine::Json;

struct ListFile {
    const char* savePath;
    const char* file;
};

// The base list is the game's level table; each stage list has a file of its own beside it.
constexpr ListFile kListFiles[] = {
    {"/save_supply_area", "LevelConfigs.json"},
    {"/save_supply_area_girl", "LevelConfigs_Girl.json"},
    {"/save_supply_area_stone", "LevelConfigs_Stone.json"},
    {"/save_supply_area_water", "LevelConfigs_Water.json"},
    {"/save_supply_area_wasp", "LevelConfigs_Wasp.json"},
    {"/save_supply_area_hidding", "LevelConfigs_Hidding.json"},
    {"/save_supply_area_bat", "LevelConfigs_Bat.json"},
};

// CheckedLevelId also relies on this being the largest four-digit number; raising it means
// changing the length test there.
constexpr int kMaxLevelId = 9999;

[[noreturn]] void Refuse(const std::string& why) { throw DesignError(why); }

int CheckedInt(const Json& v, const std::string& where) {
    int n = 0;
    // The type test comes first so that a fraction such as 1.5 is refused instead of being
    // converted.
    if (!v.is_number_integer() || !engine::JsonInt(v, n)) Refuse(where + " must be an integer");
    return n;
}

// The value must fit a finite float, not merely be a JSON number, so one too large for a float is
// refused.
void CheckCoordinate(const Json& point, const char* axis, const std::string& where) {
    float f = 0;
    if (!point.contains(axis) || !point[axis].is_number() || !engine::JsonFloat(point[axis], f) || !std::isfinite(f))
        Refuse(where + "." + axis + " must be a finite number");
}

void CheckLine(const Json& line, const std::string& where) {
    if (!line.is_object()) Refuse(where + " must be an object");
    // A line may come without an id; FormatLine then writes 0 for it.
    if (line.contains("id")) CheckedInt(line["id"], where + ".id");
    if (!line.contains("points") || !line["points"].is_array() || line["points"].size() != 2)
        Refuse(where + ".points must hold a start and an end point");
    for (size_t i = 0; i < 2; ++i) {
        const Json& p = line["points"][i];
        std::string at = where + ".points[" + std::to_string(i) + "]";
        if (!p.is_object()) Refuse(at + " must be an object with x and y");
        CheckCoordinate(p, "x", at);
        CheckCoordinate(p, "y", at);
    }
}

// Writes the parsed JSON value, not the int or float made for checking, so a coordinate isn't
// narrowed to float on its way to the file.
std::string Number(const Json& v) { return v.dump(); }

// Requires a line that passed CheckLine: both points and their x and y are read without testing.
// Other members of the line are not carried over.
std::string FormatLine(const Json& line) {
    std::string out = "      {\n";
    out += "        \"id\": " + Number(line.contains("id") ? line["id"] : Json(0)) + ",\n";
    out += "        \"points\": [";
    for (size_t i = 0; i < 2; ++i) {
        const Json& p = line["points"][i];
        out += std::string(i ? ", " : "") + "{ \"x\": " + Number(p["x"]) + ", \"y\": " + Number(p["y"]) + " }";
    }
    return out + "]\n      }";
}

// Only `id` and `lineHints` reach the saved file; any other member of the entry is dropped.
// Missing, null and empty hints all come out as `[]`.
std::string FormatEntry(const Json& entry) {
    std::string out = "  {\n    \"id\": " + Number(entry["id"]) + ",\n    \"lineHints\": [";
    const Json hints = entry.contains("lineHints") && entry["lineHints"].is_array() ? entry["lineHints"] : Json::array();
    if (hints.empty()) return out + "]\n  }";
    out += "\n";
    for (size_t i = 0; i < hints.size(); ++i) out += FormatLine(hints[i]) + (i + 1 < hints.size() ? ",\n" : "\n");
    return out + "    ]\n  }";
}

}  // namespace

const char* const DesignLists::kLayoutSavePath = "/save_layout";

// The path must match a table entry exactly, and the file name comes from the table, so a request
// can't choose a file of its own.
std::optional<std::string> DesignLists::FileOf(const std::string& savePath) {
    for (const ListFile& f : kListFiles)
        if (savePath == f.savePath) return "assets/" + AppConstant::GamePrefix + "Config/" + f.file;
    return std::nullopt;
}

std::string DesignLists::CheckedList(const std::string& content) {
    Json list;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(content, list, problem)) Refuse(problem.Describe("content"));
    if (!list.is_array()) Refuse("content must be a JSON array of levels");
    if (list.empty()) Refuse("content holds no level");
    std::set<int> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = "level [" + std::to_string(i) + "]";
        if (!e.is_object()) Refuse(where + " must be an object");
        if (!e.contains("id")) Refuse(where + " has no id");
        int id = CheckedInt(e["id"], where + ".id");
        if (id < 1 || id > kMaxLevelId) Refuse(where + ".id must be from 1 to " + std::to_string(kMaxLevelId));
        // insert reports false for an id already seen. Ids may have gaps and come in any order;
        // the output keeps the order of the input.
        if (!ids.insert(id).second) Refuse(where + ": level " + std::to_string(id) + " is listed twice");
        // Absent and null hints are both accepted as a level without hints.
        if (!e.contains("lineHints") || e["lineHints"].is_null()) continue;
        if (!e["lineHints"].is_array()) Refuse(where + ".lineHints must be a list of lines");
        for (size_t h = 0; h < e["lineHints"].size(); ++h)
            CheckLine(e["lineHints"][h], where + ".lineHints[" + std::to_string(h) + "]");
    }
    // Formatting starts only after every entry has passed, so a bad last level yields an exception
    // and no partial text.
    std::string out = "[\n";
    for (size_t i = 0; i < list.size(); ++i) out += FormatEntry(list[i]) + (i + 1 < list.size() ? ",\n" : "\n");
    return out + "]\n";
}

int DesignLists::CheckedLevelId(const std::string& text) {
    // With one to four digits, stoi can neither throw nor exceed 9999, and signs or spaces, which
    // it would accept, are ruled out. Leading zeros are allowed: "0007" gives 7, while "0000" gets
    // past here and is refused by the test below.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        Refuse("id must be a level number from 1 to " + std::to_string(kMaxLevelId));
    int id = std::stoi(text);
    if (id < 1) Refuse("id must be a level number from 1 to " + std::to_string(kMaxLevelId));
    return id;
}

std::string DesignLists::LayoutFile(int levelId) { return "assets/" + LevelFormat::LayoutPath(levelId) + ".json"; }

// The loaded layout is thrown away; only whether loading succeeds matters. LevelFormatError is
// caught first so its message passes on unchanged, while other exceptions get the layout's name
// put in front.
void DesignLists::CheckLayout(const std::string& content, int levelId) {
    try {
        LevelFormat::Load(content, LevelFormat::LayoutName(levelId));
    } catch (const LevelFormatError& e) {
        Refuse(e.what());
    } catch (const std::exception& e) {
        Refuse(LevelFormat::LayoutName(levelId) + ": " + e.what());
    }
}
