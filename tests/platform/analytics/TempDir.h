/*
 * Makes a uniquely named directory on construction and deletes it with its contents on
 * destruction, while readLines() returns a text file's lines without their newlines.
 */
#pragma once
// A fresh directory under /tmp for one test, removed afterwards; and reading a file whole.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/truckservices-XXXXXX";
    // mkdtemp() fills in the X's in place, so tmpl must be a writable array. On failure path_
    // stays empty and the destructor removes nothing.
    path_ = ::mkdtemp(tmpl) ? tmpl : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::vector<std::string> readLines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}
