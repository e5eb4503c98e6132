/*
 * Builds the single table of commands and matches scenario lines against it. findCommand picks the
 * entry for a line's leading words and says how many it used; checkArgs then tests the arguments
 * against the entry's forms and, after a match, its own parse step. That order lets parse steps
 * convert arguments without checking their shape. The table is filled on first use from the
 * built-in actions, the expectations and the registered commands, and stays unchanged afterwards.
 * Checks return their problem as text, empty when there is none.
 */
#include "app/scenario/Commands.h"

#include <sstream>

#include "app/scenario/Selector.h"
#include "app/scenario/Session.h"
#include "platform/input/Input.h"

namespace scn {
namespace {

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "" when tok fits item, else what is wrong with it.
std::string checkItem(const std::string& item, const ScenarioToken& tok) {
  const std::string& t = tok.text;
  if (item == "S") {
    Selector s;
    return parseSelector(t, s);
  }
  if (item == "F" || item == "R") {
    const TypeInfo* type;
    const FieldInfo* field;
    return parseFieldName(t, type, field, item == "F");
  }
  if (item == "M") {
    const TypeInfo* type;
    const MethodInfo* m;
    return parseMethodName(t, type, m);
  }
  if (item == "T") return tok.quoted ? "" : "expected a \"string\", got '" + t + "'";
  if (item == "K" || item == "V") return "";
  // Items below this line are bare words or numbers, so a quoted token fits none of them; the
  // order of these tests matters.
  if (tok.quoted) return "expected " + item + ", got the string " + quote(t);
  if (item == "I") {
    int64_t i;
    return parseInt(t, i) ? "" : "bad number '" + t + "' (expected a whole number)";
  }
  if (item == "N") {
    double d;
    return parseNumber(t, d) ? "" : "bad number '" + t + "'";
  }
  if (item == "B") return t == "true" || t == "false" ? "" : "expected true or false, got '" + t + "'";
  if (item == "X") return Input::keyFromName(t) != KeyCode::None ? "" : "unknown key '" + t + "'";
  // literal alternatives
  std::string alts = "|" + item + "|";
  // The bars on both sides force whole words: "|down|up|" contains "|up|" but not "|own|".
  return alts.find("|" + t + "|") != std::string::npos ? "" : "expected " + item + ", got '" + t + "'";
}

bool isLiteral(const std::string& item) {
  std::string base = item.back() == '?' ? item.substr(0, item.size() - 1) : item;
  return base.size() > 1 || (base.size() == 1 && std::string("SFRMINBTKVX").find(base) == std::string::npos);
}

// "" when args match the form; *close is set when the word count fits (its error is meaningful).
std::string matchForm(const std::string& form, const Args& args, bool& close) {
  auto items = words(form);
  size_t required = 0;
  for (auto& i : items)
    if (i.back() != '?') ++required;
  close = args.size() >= required && args.size() <= items.size();
  if (!close) return "wrong number of arguments";
  for (size_t k = 0; k < args.size(); ++k) {
    std::string item = items[k].back() == '?' ? items[k].substr(0, items[k].size() - 1) : items[k];
    if (auto e = checkItem(item, args[k]); !e.empty()) {
      // A wrong literal means the line was meant for another form. For "expect store coins x" the
      // form "K absent" is dropped this way, and "bad number 'x'" from "K N" is reported.
      if (isLiteral(items[k])) close = false;
      return e;
    }
  }
  return "";
}

Command wrap(const ScenarioCommand& r) {
  Command c;
  c.name = r.name;
  c.when = r.when;
  c.usage = r.name + " ...";
  c.parse = r.parse;
  // With neither action nor check, run still gets a function that returns an error, so calling it
  // never hits an empty std::function.
  if (!r.run && !r.check) c.run = [name = r.name](const Args&, Session&) { return name + " cannot run (neither action nor check)"; };
  if (r.run) c.run = [fn = r.run](const Args& a, Session& s) { return fn(a, s); };
  if (r.check)
    c.check = [fn = r.check](const Args& a, Session& s, std::string& exp, std::string& got) {
      return fn(a, s, exp, got);
    };
  return c;
}

}  // namespace

// Commands registered after the first call are not picked up. The vector never changes later, so
// pointers from findCommand stay valid.
const std::vector<Command>& commandTable() {
  static const std::vector<Command> table = [] {
    std::vector<Command> t;
    addActions(t);
    addExpectations(t);
    for (auto& r : scenarioCommands()) t.push_back(wrap(r));
    return t;
  }();
  return table;
}

const Command* findCommand(const Args& line, size_t& used) {
  const Command* best = nullptr;
  used = 0;
  for (auto& c : commandTable()) {
    auto w = words(c.name);
    // Only a longer name replaces the best so far, so on a tie the earlier, built-in entry wins.
    // The length test also keeps line[i] in range.
    if (w.size() > line.size() || w.size() <= used) continue;
    bool match = true;
    for (size_t i = 0; i < w.size() && match; ++i) match = !line[i].quoted && line[i].text == w[i];
    if (match) best = &c, used = w.size();
  }
  return best;
}

std::string checkArgs(const Command& c, const Args& args) {
  if (!c.forms.empty()) {
    std::string firstClose;
    bool matched = false;
    for (auto& f : c.forms) {
      bool close = false;
      std::string e = matchForm(f, args, close);
      if (e.empty()) { matched = true; break; }
      if (close && firstClose.empty()) firstClose = e;
    }
    if (!matched) return firstClose.empty() ? "usage: " + c.usage : c.name + ": " + firstClose;
  }
  if (c.parse)
    if (std::string e = c.parse(args); !e.empty()) return c.name + ": " + e;
  return "";
}

std::string frameCountProblem(const ScenarioToken& count) {
  int64_t n = integer(count);
  if (n >= 0 && n <= Session::kMaxFrames) return "";
  return "needs a frame count from 0 to " + std::to_string(Session::kMaxFrames) + " (a day of play at 60 fps), got " +
         count.text;
}

std::string waitProblem(double seconds) {
  if (seconds >= 0 && seconds <= Session::kMaxWaitSeconds) return "";
  return "needs seconds from 0 to " + fmt(Session::kMaxWaitSeconds) + " (a day of play), got " + fmt(seconds);
}

}  // namespace scn
