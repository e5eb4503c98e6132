#pragma once
// A scenario file: parsed whole before anything runs, then run step by step.
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/scenario/Commands.h"

namespace scn {

struct Step {
  int line = 0;
  std::string text;  // the command as written, for messages
  const Command* cmd = nullptr;
  Args args;
  double within = -1;  // waitfor: the time limit in seconds
};

// Parses a file's text; returns "" or "LINE: what is wrong" via line/error.
bool parseScript(const std::string& text, std::vector<Step>& out, int& errLine, std::string& error);
// Runs one file in this process (a fresh process state); prints its PASS, FAIL or ERROR
// line. Returns true when it passed.
bool runFile(const std::string& path, const std::string& dataDir, const RunnerOptions& opts);

}  // namespace scn
