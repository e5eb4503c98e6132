#pragma once
// The engine log. Every line goes to stderr as it happens; a headless run keeps every
// line (the scenario runner reads them), normal play keeps a bounded recent history.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  int64_t frame;
  double time;  // real time since start
};

class Log {
 public:
  static Log& get();
  void write(LogLevel level, std::string text);
  // Unbounded history (headless runs) or the most recent `limit` lines.
  void keepAll(bool all) { keepAll_ = all; }
  void setEcho(bool echo) { echo_ = echo; }
  // Replaces how a line is written to stderr (the runner adds frame and time).
  void setFormatter(std::function<std::string(const LogEntry&)> f) { formatter_ = std::move(f); }
  const std::deque<LogEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  static const char* levelName(LogLevel l);
  static std::string defaultFormat(const LogEntry& e);

 private:
  std::deque<LogEntry> entries_;
  bool keepAll_ = false;
  bool echo_ = true;
  size_t limit_ = 2000;
  std::function<std::string(const LogEntry&)> formatter_;
};

struct Debug {
  static void Log(const std::string& text) { Log::get().write(LogLevel::Info, text); }
  static void LogWarning(const std::string& text) { Log::get().write(LogLevel::Warning, text); }
  static void LogError(const std::string& text) { Log::get().write(LogLevel::Error, text); }
};
