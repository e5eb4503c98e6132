/*
 * Turns JSON text into a tree within fixed bounds, and that tree into the registry's Data. parse()
 * checks the size, then runs the parser with a Bounds object that sees each event and throws
 * Refused at the first broken rule. Errors from either source are caught there and returned as one
 * line of text, with an empty string for success. toData() is a separate step for a tree already
 * parsed, and relies on the bounds parse() has enforced.
 */
#include "platform/serialize/JsonFile.h"

#include "platform/core/Files.h"

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace {

// Both numbers start at 1 and the column counts bytes, not characters: byte 3 of "{\n x" is 2:2.
std::string lineColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') { ++line; col = 1; }
    else ++col;
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

}  // namespace

namespace json_file {

std::string& baseDir() {
  static std::string d = ".";
  return d;
}

Data toData(const json& j) {
  Data d;
  switch (j.type()) {
    case json::value_t::boolean: d.v = j.get<bool>(); break;
    case json::value_t::number_integer: d.v = j.get<int64_t>(); break;
    // The parser gives plain non-negative integers this type, so 5 comes through here. parse() has
    // refused anything above INT64_MAX, so the cast keeps the value.
    case json::value_t::number_unsigned: d.v = static_cast<int64_t>(j.get<uint64_t>()); break;
    case json::value_t::number_float: d.v = j.get<double>(); break;
    case json::value_t::string: d.v = j.get<std::string>(); break;
    case json::value_t::array: {
      auto a = std::make_shared<Data::Array>();
      for (auto& e : j) a->push_back(toData(e));
      d.v = a;
      break;
    }
    case json::value_t::object: {
      auto m = std::make_shared<Data::Map>();
      for (auto it = j.begin(); it != j.end(); ++it) (*m)[it.key()] = toData(it.value());
      d.v = m;
      break;
    }
    // A null leaves the Data as it was constructed.
    default: break;
  }
  return d;
}

namespace {

struct Refused {
  std::string path, what;
};

// Watches the parser's events and stops it (by throwing) at the first value past a bound
// or at a key given twice in one object. Knows where it is as a JSON path.
class Bounds {
 public:
  bool operator()(int, json::parse_event_t event, json& parsed) {
    using E = json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        if (stack_.size() >= kMaxDepth) refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        stack_.push_back({event == E::object_start, {}, 0, {}});
        break;
      case E::key: {
        Level& top = stack_.back();
        top.key = parsed.get<std::string>();
        // The key is stored in the level first, so the path in the refusal names the repeated key.
        if (!top.keys.insert(top.key).second) refuse("the key is given twice");
        break;
      }
      case E::value:
        if (parsed.is_string() && parsed.get_ref<const std::string&>().size() > kMaxString)
          refuse("a text longer than " + std::to_string(kMaxString) + " bytes");
        if (parsed.is_number_unsigned() && parsed.get<uint64_t>() > uint64_t{INT64_MAX})
          refuse("a number is out of range");
        counted();
        break;
      case E::object_end:
      case E::array_end:
        // Popped before counting, so that a finished container counts as an item of its parent and
        // not of itself.
        stack_.pop_back();
        counted();
        break;
    }
    return true;
  }

  size_t values() const { return values_; }

 private:
  struct Level {
    bool object;
    std::string key;
    size_t items;
    std::unordered_set<std::string> keys;
  };

  // One more value read: in its array, and in the file.
  void counted() {
    // Containers count as well as plain values, but keys do not: [[1,2],3] makes 5.
    if (++values_ > kMaxValues) refuse("more than " + std::to_string(kMaxValues) + " values in one file");
    if (stack_.empty() || stack_.back().object) return;
    if (++stack_.back().items > kMaxItems)
      refuse("an array of more than " + std::to_string(kMaxItems) + " items");
  }

  [[noreturn]] void refuse(const std::string& what) {
    std::string path;
    // An array's count of finished items is also the index of the one being read: a refused second
    // item under "a" gives /a/1.
    for (auto& l : stack_) path += "/" + (l.object ? l.key : std::to_string(l.items));
    throw Refused{path.empty() ? "/" : path, what};
  }

  std::vector<Level> stack_;
  size_t values_ = 0;
};

}  // namespace

std::string parse(const std::string& text, const std::string& fileName, json& out, size_t* values) {
  if (text.size() > kMaxFileBytes) return fileName + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
  try {
    Bounds bounds;
    // Passed by reference because the parser would otherwise work on a copy and values() would
    // stay 0. A throw leaves `out` and `values` unassigned.
    out = json::parse(text, std::ref(bounds));
    if (values) *values = bounds.values();
    return "";
  } catch (const Refused& r) {
    return fileName + ": " + r.path + ": " + r.what;
  } catch (const json::parse_error& e) {
    // The library's text has its own prefix and position, so it is cut from "syntax error" on. Its
    // byte position counts from 1, hence the step back. The general json::exception handler must
    // stay last, as it would also catch this type.
    std::string what = e.what();
    auto pos = what.find("syntax error");
    return fileName + ":" + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
           (pos != std::string::npos ? what.substr(pos) : std::string("syntax error"));
  } catch (const json::out_of_range&) {
    return fileName + ": a number is out of range";
  } catch (const json::exception& e) {
    return fileName + ": " + e.what();
  }
}

std::string read(const std::string& path, std::string& text) { return files::readRegular(path, kMaxFileBytes, text); }

std::string resolve(const std::string& file) {
  // Absolute paths bypass the base folder; with the default ".", "a.json" becomes "./a.json".
  if (!file.empty() && file[0] == '/') return file;
  return baseDir() + "/" + file;
}

}  // namespace json_file
