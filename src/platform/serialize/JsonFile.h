#pragma once
// Reading the JSON files the loader works on: from disk (relative to the project's folder)
// into a parsed tree, with syntax errors reported as file:line:column.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Data.h"

namespace json_file {

using nlohmann::json;

// What one file may hold: beyond these a file is refused with its JSON path, before any
// deep or huge value can exhaust the stack or the memory.
constexpr size_t kMaxFileBytes = size_t{16} << 20;
constexpr size_t kMaxDepth = 64;           // nested arrays and objects
constexpr size_t kMaxString = size_t{1} << 20;
constexpr size_t kMaxItems = 100000;       // in one array
constexpr size_t kMaxValues = 2000000;     // in one file
// What one scene may read, its parts and every use of a prefab counted: a small file
// using a big prefab many times is refused as a big file would be.
constexpr size_t kMaxSceneBytes = kMaxFileBytes;
constexpr size_t kMaxSceneValues = kMaxValues;

// Where relative paths are looked up.
std::string& baseDir();
std::string resolve(const std::string& file);
// Reads the whole regular file into text: "" or why not ("cannot be read: ...", "is not a
// regular file", "is larger than 16 MB").
std::string read(const std::string& path, std::string& text);
// "" on success, else "<file>:LINE:COL: what" for a syntax error, "<file>: /json/path: what"
// past a bound above or for a key given twice in one object (a number too large for any
// type has no position: "<file>: a number is out of range").
// `values`, when given, is told how many values the file held.
[[nodiscard]] std::string parse(const std::string& text, const std::string& fileName, json& out,
                                size_t* values = nullptr);
// The registry's view of a JSON value.
Data toData(const json& j);

}  // namespace json_file
