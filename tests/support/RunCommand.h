#pragma once
// Runs a shell command line (the tests start the real truckgame this way) and captures
// its standard output and error, merged in order, with its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CommandResult {
  int exitCode = -1;  // -1: it did not exit normally
  std::string out;
};

inline CommandResult runCommand(const std::string& commandLine) {
  CommandResult r;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
