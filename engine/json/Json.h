#pragma once
// Heavy: include only from .cpp files.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// A data file that is missing or malformed; the message names the file and
// says what is wrong.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses JSON text; a syntax error becomes an AssetError with line and column.
Json ParseJson(const std::string& text, const std::string& sourceName);

}  // namespace engine
