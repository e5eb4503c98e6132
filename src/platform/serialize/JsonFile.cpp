#include "platform/serialize/JsonFile.h"

#include <fstream>
#include <sstream>

namespace {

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
    default: break;
  }
  return d;
}

std::string parse(const std::string& text, const std::string& fileName, json& out) {
  try {
    out = json::parse(text);
    return "";
  } catch (const json::parse_error& e) {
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

std::string read(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string resolve(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  return baseDir() + "/" + file;
}

}  // namespace json_file
