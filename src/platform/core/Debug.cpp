/*
 * Stamps each message with the engine's frame and real time, echoes it to stderr if asked, then
 * stores it in the history.
 */
#include "platform/core/Debug.h"

#include <cstdio>

#include "platform/core/Engine.h"

Log& Log::get() {
  static Log log;
  return log;
}

const char* Log::levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "INFO ";
    case LogLevel::Warning: return "WARN ";
    case LogLevel::Error: return "ERROR";
  }
  return "INFO ";
}

std::string Log::defaultFormat(const LogEntry& e) {
  char head[64];
  // Only the prefix uses the fixed buffer, so long text is not cut: "[frame 12 t=0.500] WARN
  // text".
  std::snprintf(head, sizeof head, "[frame %lld t=%.3f] %s ", static_cast<long long>(e.frame), e.time, levelName(e.level));
  return head + e.text;
}

void Log::write(LogLevel level, std::string text) {
  Engine& eng = Engine::get();
  LogEntry e{level, std::move(text), eng.frameCount(), eng.realtimeSinceStartup()};
  if (echo_) {
    std::string line = formatter_ ? formatter_(e) : defaultFormat(e);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  // Moved only now, because the formatter above still reads the entry.
  entries_.push_back(std::move(e));
  // One entry came in, so dropping one keeps a full history at 2000.
  if (!keepAll_ && entries_.size() > limit_) entries_.pop_front();
}
