/*
 * Reads a text as a level layout and, if that succeeds, judges it, writes it and reads it back,
 * comparing layout, text and faults. Each broken promise comes back as a message, and an empty
 * string means that all of them held.
 */
#include "LayoutOracle.h"

#include "levelformat/LevelFormat.h"

std::string CheckLayoutText(std::string_view text) {
    static const std::string kFile = "fuzzed.json";
    LevelLayout read;
    try {
        read = LevelFormat::Parse(std::string(text), kFile);
    } catch (const LevelFormatError& e) {
        std::string what = e.what();
        // A refusal is a correct outcome for bad text, so only its wording is checked.
        return what.rfind(kFile, 0) == 0 ? "" : "a refusal that does not begin with the file: " + what;
    } catch (const std::exception& e) {
        return std::string("reading threw past the format: ") + e.what();
    }
    try {
        auto faults = LevelFormat::Faults(read);
        std::string written = LevelFormat::ToJson(read, "Level 01");
        LevelLayout again = LevelFormat::Parse(written, "written");
        if (!(again == read)) return "writing and reading changed the layout";
        if (LevelFormat::ToJson(again, "Level 01") != written) return "a second write differs";
        // Fault lists are compared whole, so their order and wording have to survive the round
        // trip too.
        if (LevelFormat::Faults(again) != faults) return "the written layout is judged differently";
    } catch (const std::exception& e) {
        return std::string("a layout read did not judge, write and read back: ") + e.what();
    }
    return "";
}
