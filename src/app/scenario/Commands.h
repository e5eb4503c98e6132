#pragma once
// The command table: built-in commands and those other parts register (ScenarioApi.h),
// each with its argument forms, checked when the file is parsed.
#include <functional>
#include <string>
#include <vector>

#include "app/ScenarioApi.h"
#include "app/scenario/Lexer.h"

namespace scn {

class Session;
using When = ScenarioCommand::When;

struct Command {
  std::string name;  // leading words: "launch", "expect text"
  When when = When::AnyTime;
  // Argument forms, one of which must match. Items: S selector, F scalar field Class.field,
  // R reference field Class.field, M operation Class.Method, I integer, N number, B true|false,
  // T "string", K store key (word or string), V value, X key name, a|b literal words;
  // a trailing ? makes an item optional. Empty: the command checks its own arguments.
  std::vector<std::string> forms;
  std::string usage;  // shown when no form matches
  std::function<std::string(const Args&)> parse;  // further checks; "" or what is wrong
  std::function<std::string(const Args&, Session&)> run;
  std::function<bool(const Args&, Session&, std::string& expected, std::string& got)> check;
  bool expectation() const { return static_cast<bool>(check); }
};

// Every command, built-in ones first; registered ones are wrapped on first use.
const std::vector<Command>& commandTable();
// The command whose name matches the most leading words; sets used to that word count.
const Command* findCommand(const Args& words, size_t& used);
// Checks args against the command's forms and its own parse step.
std::string checkArgs(const Command& c, const Args& args);
// "" when a wait of `seconds` is allowed (0 to Session::kMaxWaitSeconds), else what is wrong.
std::string waitProblem(double seconds);
// "" when a step or frame line's count is from 0 to Session::kMaxFrames, else why not.
std::string frameCountProblem(const ScenarioToken& count);

void addActions(std::vector<Command>& table);
void addExpectations(std::vector<Command>& table);

}  // namespace scn
