#pragma once
// Reading the JSON files the loader works on: from disk (relative to the project's folder)
// into a parsed tree, with syntax errors reported as file:line:column.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Data.h"

namespace json_file {

using nlohmann::json;

// Where relative paths are looked up.
std::string& baseDir();
std::string resolve(const std::string& file);
// The whole file, or false in ok when it cannot be read.
std::string read(const std::string& path, bool& ok);
// "" on success, else "<file>:LINE:COL: what" (a number too large for any type has no
// position: "<file>: a number is out of range").
std::string parse(const std::string& text, const std::string& fileName, json& out);
// The registry's view of a JSON value.
Data toData(const json& j);

}  // namespace json_file
