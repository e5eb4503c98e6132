#pragma once
// A scene-file value as the field registry sees it: a small JSON-like tree, so that no
// script needs the JSON library's headers.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct Data {
  using Array = std::vector<Data>;
  using Map = std::map<std::string, Data>;
  std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Map>> v;

  bool isNull() const { return v.index() == 0; }
  bool isBool() const { return v.index() == 1; }
  bool isInt() const { return v.index() == 2; }
  bool isNumber() const { return v.index() == 2 || v.index() == 3; }
  bool isString() const { return v.index() == 4; }
  bool isArray() const { return v.index() == 5; }
  bool isObject() const { return v.index() == 6; }
  bool asBool() const { return std::get<bool>(v); }
  int64_t asInt() const { return std::get<int64_t>(v); }
  double asNumber() const { return v.index() == 2 ? static_cast<double>(std::get<int64_t>(v)) : std::get<double>(v); }
  const std::string& asString() const { return std::get<std::string>(v); }
  const Array& array() const { return *std::get<5>(v); }
  const Map& object() const { return *std::get<6>(v); }
  const Data* find(const std::string& key) const {
    if (!isObject()) return nullptr;
    auto it = object().find(key);
    return it == object().end() ? nullptr : &it->second;
  }
  // "a number", "a string" ... for messages.
  std::string kindName() const;
};

// A scalar as scenario commands read and write fields: bool, integer, float or text.
using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;
std::string valueToText(const Value& v);
