/*
 * Turns scenario text into a list of steps and plays them against one session. The whole text is
 * parsed first, so a mistake on the last line is reported before the session exists. Each line
 * passes from tokenize through parseLine and lookUp, which leave a command and its checked
 * arguments in a Step. The run then takes the steps in order, stops at the first failure and
 * finishes the session on every way out.
 */
#include "app/scenario/Script.h"

#include <cstdio>
#include <sstream>

#include "app/scenario/Commands.h"
#include "app/scenario/Session.h"
#include "platform/core/Files.h"

namespace scn {
namespace {

constexpr size_t kMaxScriptBytes = size_t{16} << 20;

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The command text without a trailing comment (a # outside strings).
std::string commandText(const std::string& line) {
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Skips the escaped character too, so \" inside a string does not end it.
    if (inString && line[i] == '\\') { ++i; continue; }
    if (line[i] == '"') inString = !inString;
    // Only a # that begins a word opens a comment, so the selector Class#Name keeps its second
    // half.
    bool wordStart = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
    if (!inString && line[i] == '#' && wordStart) return trim(line.substr(0, i));
  }
  return trim(line);
}

// Needs at least one word. On success cmd is set and args holds the words left after the command's
// name, which may itself span several words.
std::string lookUp(const Args& words, const Command*& cmd, Args& args) {
  size_t used = 0;
  cmd = findCommand(words, used);
  if (!cmd) {
    // Name the family too when the first word begins longer names ("expect colour").
    std::string w = words[0].text;
    bool family = false;
    for (auto& c : commandTable()) family = family || c.name.rfind(w + " ", 0) == 0;
    if (family && words.size() > 1 && !words[1].quoted) w += " " + words[1].text;
    return words[0].quoted ? "a line must start with a command, not a string" : "unknown command '" + w + "'";
  }
  args.assign(words.begin() + static_cast<long>(used), words.end());
  return checkArgs(*cmd, args);
}

std::string parseLine(const Args& words, Step& step) {
  if (!words[0].quoted && words[0].text == "waitfor") {
    size_t n = words.size();
    // The shortest form has four words: waitfor, a one-word expectation, within, S. The limit is
    // read from the end, so the expectation can have any number of arguments.
    if (n < 4 || words[n - 2].quoted || words[n - 2].text != "within")
      return "waitfor needs an expectation and 'within S' at the end";
    double s;
    if (words[n - 1].quoted || !parseNumber(words[n - 1].text, s)) return "bad number '" + words[n - 1].text + "'";
    if (std::string why = waitProblem(s); !why.empty()) return "waitfor ... within " + why;
    step.within = s;
    // Drops waitfor at the front and the last two words: "waitfor scene 2 within 3" leaves "scene
    // 2", looked up as "expect scene 2".
    Args inner(words.begin() + 1, words.end() - 2);
    // The leading "expect" may be left out: waitfor scene 2 within 3.
    if (!inner[0].quoted && inner[0].text != "expect") inner.insert(inner.begin(), ScenarioToken{"expect", false});
    if (auto e = lookUp(inner, step.cmd, step.args); !e.empty()) return e;
    if (!step.cmd->expectation()) return "waitfor needs an expectation (expect ...), not '" + step.cmd->name + "'";
    return "";
  }
  return lookUp(words, step.cmd, step.args);
}

// Flushing stderr before and stdout after keeps result lines in order with log output when both
// streams go to the same place.
void out(const std::string& line) {
  std::fflush(stderr);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

// Returns false at the first bad line with errLine and error set; steps then holds only the lines
// before it. The launched flag follows launch, quit and kill through the text, so misplaced
// commands are found without running anything.
bool parseScript(const std::string& text, std::vector<Step>& steps, int& errLine, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool launched = false;
  steps.clear();
  while (std::getline(in, raw)) {
    ++lineNo;
    if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);  // a byte-order mark
    Args words;
    error = tokenize(raw, words);
    // Blank and comment-only lines make no step but are still counted, so reported numbers match
    // the file.
    if (error.empty() && words.empty()) continue;
    Step step;
    step.line = lineNo;
    step.text = commandText(raw);
    if (error.empty()) error = parseLine(words, step);
    if (error.empty()) {
      bool waitfor = step.within >= 0;
      When when = waitfor ? When::AfterLaunch : step.cmd->when;
      // The two branches differ in kind, so the result is a temporary copy that the const
      // reference keeps alive.
      const std::string& name = waitfor ? std::string("waitfor") : step.cmd->name;
      if (when == When::SetupOnly && launched)
        error = name + " is a set-up command: it must come before launch";
      else if (when == When::AfterLaunch && !launched)
        error = name + " needs a running app: launch first";
    }
    if (!error.empty()) {
      errLine = lineNo;
      return false;
    }
    if (step.within < 0 && step.cmd->name == "launch") launched = true;
    if (step.within < 0 && (step.cmd->name == "quit" || step.cmd->name == "kill")) launched = false;
    steps.push_back(std::move(step));
  }
  return true;
}

bool runFile(const std::string& path, const std::string& dataDir, const RunnerOptions& opts) {
  std::string text;
  // A reason starting with "is " is shown in brackets without those three characters, as in
  // "cannot read the file (not a regular file)"; other reasons are left out.
  if (std::string why = files::readRegular(path, kMaxScriptBytes, text); !why.empty()) {
    // "is not a regular file" (a folder, a FIFO: never waited on), "is larger than ...".
    out("ERROR " + path + ": cannot read the file" + (why.rfind("is ", 0) == 0 ? " (" + why.substr(3) + ")" : ""));
    return false;
  }
  std::vector<Step> steps;
  int errLine = 0;
  std::string err;
  if (!parseScript(text, steps, errLine, err)) {
    out("ERROR " + path + ":" + std::to_string(errLine) + ": " + err);
    return false;
  }
  Session session(dataDir, opts);
  int checks = 0;
  for (const Step& st : steps) {
    std::string where = "FAIL " + path + ":" + std::to_string(st.line) + ": " + st.text + ": ";
    if (st.cmd->expectation()) {
      std::string exp, got;
      bool holds = st.cmd->check(st.args, session, exp, got);
      if (st.within >= 0) {
        // Checked before each frame; no frame when it already holds.
        int64_t limit = session.framesFor(st.within);
        // At 60 frames per second, "within 0.5" allows 30 frames and so up to 31 checks. With a
        // limit of 0 only the check above is made. The last check leaves exp and got for the
        // message.
        for (int64_t i = 0; !holds && i < limit; ++i) {
          session.frame();
          holds = st.cmd->check(st.args, session, exp, got);
        }
        if (!holds) exp += " within " + fmt(st.within) + " s";
      }
      if (!holds) {
        out(where + "expected " + exp + ", got " + got);
        session.finish();
        return false;
      }
      ++checks;
    } else if (std::string e = st.cmd->run(st.args, session); !e.empty()) {
      out(where + e);
      session.finish();
      return false;
    }
  }
  session.finish();
  if (!opts.quiet) out("PASS " + path + " (" + std::to_string(checks) + " checks)");
  return true;
}

}  // namespace scn
