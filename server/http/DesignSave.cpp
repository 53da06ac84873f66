/*
 * Turns a posted editor form into a checked file write in the checkout and a status with a JSON
 * body. Both saves test for absent fields first, let DesignLists check the text and name the file,
 * then go through Write, which does the disk work. A DesignError ends as 400 before Write has
 * touched the disk.
 */
#include "server/http/DesignSave.h"

#include "server/http/AtomicFile.h"
#include "server/http/DesignLists.h"

#include <nlohmann/json.hpp>

DesignSave::DesignSave(std::string checkout) : checkout_(std::move(checkout)) {}

std::string DesignSave::Body(int errnoValue, const std::string& message) {
    nlohmann::ordered_json j;
    j["errno"] = errnoValue;
    j["errmsg"] = message;
    // The replace handler matters because a message can carry posted text: with the default one,
    // invalid UTF-8 would make dump throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

DesignSave::Answer DesignSave::SaveList(const std::string& savePath, const std::string* content) {
    auto file = DesignLists::FileOf(savePath);
    if (!file) return {404, Body(kMissingField, "no level list is saved at " + savePath)};
    if (!content) return {400, Body(kMissingField, "the form has no content field")};
    std::string text;
    try {
        // What gets written is the text CheckedList returns, not the posted field itself.
        text = DesignLists::CheckedList(*content);
    } catch (const DesignError& e) {
        return {400, Body(kRefused, e.what())};
    }
    return Write(*file, text);
}

DesignSave::Answer DesignSave::SaveLayout(const std::string* id, const std::string* content) {
    if (!id) return {400, Body(kMissingField, "the form has no id field")};
    if (!content) return {400, Body(kMissingField, "the form has no content field")};
    try {
        // The id comes first, since both the layout check and the file name depend on it.
        int levelId = DesignLists::CheckedLevelId(*id);
        DesignLists::CheckLayout(*content, levelId);
        return Write(DesignLists::LayoutFile(levelId), *content);
    } catch (const DesignError& e) {
        return {400, Body(kRefused, e.what())};
    }
}

DesignSave::Answer DesignSave::Write(const std::string& relative, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        AtomicFile::Replace(checkout_ + "/" + relative, text);
    } catch (const AtomicFileError& e) {
        return {500, Body(kWriteFailed, e.what())};
    }
    return {200, Body(kOk, "")};
}
