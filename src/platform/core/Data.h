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

  template <class T> bool holds() const { return std::holds_alternative<T>(v); }
  bool isNull() const { return holds<std::monostate>(); }
  bool isBool() const { return holds<bool>(); }
  bool isInt() const { return holds<int64_t>(); }
  bool isNumber() const { return holds<int64_t>() || holds<double>(); }
  bool isString() const { return holds<std::string>(); }
  bool isArray() const { return holds<std::shared_ptr<Array>>(); }
  bool isObject() const { return holds<std::shared_ptr<Map>>(); }
  bool asBool() const { return std::get<bool>(v); }
  int64_t asInt() const { return std::get<int64_t>(v); }
  double asNumber() const { return isInt() ? static_cast<double>(std::get<int64_t>(v)) : std::get<double>(v); }
  const std::string& asString() const { return std::get<std::string>(v); }
  const Array& array() const { return *std::get<std::shared_ptr<Array>>(v); }
  const Map& object() const { return *std::get<std::shared_ptr<Map>>(v); }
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
