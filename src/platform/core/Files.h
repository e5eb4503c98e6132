#pragma once
// Files the game reads and writes, opened the one careful way: only regular files (a FIFO
// or a device is refused at once, never waited on), every write's result checked, the
// player's own files kept to their owner (0600 files, 0700 folders).
#include <cstddef>
#include <string>

namespace files {

// Reads the whole regular file at path, at most maxBytes: "" or why not ("is not a regular
// file", "cannot be read: ...", "is larger than N MB").
[[nodiscard]] std::string readRegular(const std::string& path, size_t maxBytes, std::string& out);

// Opens path with `flags` (O_RDONLY, O_WRONLY | O_APPEND | O_CREAT ...) without blocking on a
// FIFO, and only when it is a regular file; a file the game writes is tightened to 0600.
// Returns the descriptor (blocking, close-on-exec) or -1 with the reason in err.
int openRegular(const std::string& path, int flags, std::string& err);

// Writes bytes to path as a whole or not at all: a new 0600 file beside it, flushed, then
// renamed over it. A target that exists and is not a regular file is refused. "" or the error.
[[nodiscard]] std::string writeWhole(const std::string& path, const std::string& bytes);

// The player's folder: created when missing, tightened to 0700, with the regular files
// directly in it tightened to 0600. "" or the error.
[[nodiscard]] std::string privateDir(const std::string& dir);

// The file `relative` names under root, as a full path: refused when it is empty, absolute,
// steps up with "..", or leads (through links) out of root. "" or what is wrong with it.
[[nodiscard]] std::string confined(const std::string& root, const std::string& relative, std::string& full);

}  // namespace files
