// WebAssembly has no signals to catch and no stack to walk from inside: the crash
// reporter's backtrace calls find no frames there.
#pragma once

inline int backtrace(void**, int) { return 0; }
inline void backtrace_symbols_fd(void* const*, int, int) {}
