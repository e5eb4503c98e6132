/*
 * Splits a scenario line into tokens, turns token text into typed values and formats values for
 * messages. tokenize keeps a quoted flag on each token, which parseValue uses to keep strings
 * apart from numbers and booleans. The parse functions report bad text, while number, integer and
 * boolean ignore failure and suit tokens that were already checked.
 */
#include "app/scenario/Lexer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scn {

std::string tokenize(const std::string& line, Args& out) {
  out.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    // A comment starts only between tokens; a # inside a word or a string is kept as text.
    if (c == '#') break;
    ScenarioToken t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i++];
        if (d == '"') { closed = true; break; }
        if (d == '\\') {
          // A backslash at the end of the line escapes nothing, so the string is reported as
          // unterminated.
          if (i >= n) break;
          char e = line[i++];
          if (e != '"' && e != '\\') return std::string("unknown escape \\") + e + " in a string (only \\\" and \\\\)";
          t.text += e;
        } else {
          t.text += d;
        }
      }
      if (!closed) return "unterminated string (missing closing \")";
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        return "a string must be followed by a space";
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        // NAME="a b": the word ends at the quote and the string follows as its own token.
        if (line[i] == '"' && !t.text.empty() && t.text.back() == '=') break;
        if (line[i] == '"') return "a quote inside a word (strings start with \" after a space or =)";
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return "";
}

namespace {
// [-]digits[.digits]
bool decimalShape(const std::string& s, bool allowPoint) {
  // Accepts -5 and 3.5 but not +5, .5, 5. or 1e3. Checking the shape first also keeps out inf, nan
  // and hexadecimal, which strtod would take.
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i < s.size() && s[i] == '.' && allowPoint) {
    ++i;
    size_t frac = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac;
    if (frac == 0) return false;
  }
  return i == s.size();
}
}  // namespace

bool parseInt(const std::string& text, int64_t& out) {
  // Eighteen characters stay below the int64_t limit of about 9.2e18, so strtoll cannot overflow.
  if (!decimalShape(text, false) || text.size() > 18) return false;
  out = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

bool parseNumber(const std::string& text, double& out) {
  if (!decimalShape(text, true)) return false;
  out = std::strtod(text.c_str(), nullptr);
  // A very long run of digits has the right shape but overflows to infinity, and is refused here.
  return std::isfinite(out);
}

bool parseBool(const std::string& text, bool& out) {
  if (text == "true") out = true;
  else if (text == "false") out = false;
  else return false;
  return true;
}

Value parseValue(const ScenarioToken& t) {
  if (t.quoted) return Value{t.text};
  bool b;
  int64_t i;
  double d;
  if (parseBool(t.text, b)) return Value{b};
  // Integers go before numbers because 5 fits both: 5 becomes an integer, 5.0 a double, and a
  // 19-digit number falls through to double.
  if (parseInt(t.text, i)) return Value{i};
  if (parseNumber(t.text, d)) return Value{d};
  return Value{t.text};
}

double number(const ScenarioToken& t) {
  double d = 0;
  parseNumber(t.text, d);
  return d;
}
int64_t integer(const ScenarioToken& t) {
  int64_t i = 0;
  parseInt(t.text, i);
  return i;
}
bool boolean(const ScenarioToken& t) { return t.text == "true"; }

std::string fmt(double v) {
  // Seven significant digits, at most five decimals: a float field reads back as written
  // (23.602, not 23.601999) and no exponent appears.
  double mag = std::fabs(v);
  // For 23.602 this gives 2 digits, hence 5 decimals: 23.60200, trimmed to 23.602. For 1234567.8
  // it gives 7 and no decimals: 1234568.
  int intDigits = mag >= 1 ? static_cast<int>(std::floor(std::log10(mag))) + 1 : 0;
  int decimals = std::clamp(7 - intDigits, 0, 5);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Without a decimal point the trailing zeros are part of the number and must stay.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Keeps the message on one line; tokenize does not accept this escape.
    if (c == '\n') { out += "\\n"; continue; }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string show(const Value& v) {
  if (auto* d = std::get_if<double>(&v)) return fmt(*d);
  if (auto* s = std::get_if<std::string>(&v)) return quote(*s);
  return valueToText(v);
}

}  // namespace scn
