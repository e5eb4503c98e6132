// C library calls the engine makes that Emscripten's C library lacks. WebAssembly delivers
// no signals, so there is no signal stack to set up.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
  errno = ENOSYS;
  return -1;
}
