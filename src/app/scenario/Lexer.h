#pragma once
// Words, strings and numbers of scenario lines, and how values print in messages.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScenarioApi.h"
#include "platform/core/Data.h"

using Args = std::vector<ScenarioToken>;

namespace scn {
// Splits one line into words and "strings"; a # at the start of a word starts a comment;
// NAME="a b" gives the word NAME= and the string a b.
// Returns "" or what is wrong (an unterminated string, an unknown escape).
std::string tokenize(const std::string& line, Args& out);
// Decimal numbers only: "-3", "0.5"; no exponents, no hex, no inf/nan.
bool parseInt(const std::string& text, int64_t& out);
bool parseNumber(const std::string& text, double& out);
bool parseBool(const std::string& text, bool& out);
// A scalar as written: a string, true/false, an integer, a decimal number, else the bare word.
Value parseValue(const ScenarioToken& t);
double number(const ScenarioToken& t);  // already checked at parse time
int64_t integer(const ScenarioToken& t);
bool boolean(const ScenarioToken& t);
// Numbers as messages show them: 7 significant digits, at most 5 decimals, no exponent.
std::string fmt(double v);
std::string quote(const std::string& s);
std::string show(const Value& v);  // like valueToText, floats through fmt
}  // namespace scn
