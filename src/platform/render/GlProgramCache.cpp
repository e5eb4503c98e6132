/*
 * Stores linked programs as files and loads them back when driver and sources still match. A
 * caller tries loadKeptProgram first and, when it returns false, compiles and passes the result to
 * keepProgram. Both ask keepsPrograms, so nothing happens until a folder is set, and the GL calls
 * need a current context. The browser branch answers no throughout.
 */
#include "platform/render/GlProgramCache.h"

#ifdef __EMSCRIPTEN__

// WebGL hands out no program binaries.
void setProgramCacheDir(const std::string&) {}
bool keepsPrograms() { return false; }
bool loadKeptProgram(GLuint&, const char*, const std::string&, const std::string&) { return false; }
void keepProgram(GLuint, const char*, const std::string&, const std::string&) {}

#else

#include <cstdint>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/Files.h"

namespace {

// A static inside the function is built on first use, whatever the order of static initialisation.
std::string& cacheDir() {
  static std::string dir;
  return dir;
}

constexpr char kMagic[8] = {'T', 'G', 'P', 'R', 'O', 'G', '1', '\n'};
// 16 MiB, the limit for reading and for writing, header included.
constexpr size_t kMaxFile = 16 << 20;

std::string glString(GLenum what) {
  const GLubyte* s = glGetString(what);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// FNV-1a over the driver's names and both sources: equal keys, same program.
uint64_t keyOf(const std::string& vertex, const std::string& fragment) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](const std::string& s) {
    // Unsigned bytes matter: a signed char above 127 would spread its sign over the whole hash.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;  // a separator, so that "ab"+"c" differs from "a"+"bc"
  };
  add(glString(GL_VENDOR));
  add(glString(GL_RENDERER));
  add(glString(GL_VERSION));
  add(vertex);
  add(fragment);
  return h;
}

std::string fileOf(const char* name) { return cacheDir() + "/" + name + ".glprog"; }

// The file: magic, key (8 bytes), the driver's binary format (4), the binary's length (4), the binary.
constexpr size_t kHead = sizeof kMagic + 8 + 4 + 4;

}  // namespace

void setProgramCacheDir(const std::string& dir) { cacheDir() = dir; }

bool keepsPrograms() {
  if (cacheDir().empty()) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // A driver that does not know the query raises an error; reading it here clears it and gives the
  // answer no.
  return glGetError() == GL_NO_ERROR && formats > 0;
}

// prog is written only on success, so after false the caller's value is untouched.
bool loadKeptProgram(GLuint& prog, const char* name, const std::string& vertex, const std::string& fragment) {
  if (!keepsPrograms()) return false;
  std::string bytes;
  if (!files::readRegular(fileOf(name), kMaxFile, bytes).empty() || bytes.size() < kHead) return false;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  uint64_t key = 0;
  uint32_t format = 0, length = 0;
  // Copied rather than cast, since the bytes need not be aligned for these types. Numbers are in
  // the machine's own byte order.
  std::memcpy(&key, bytes.data() + sizeof kMagic, 8);
  std::memcpy(&format, bytes.data() + sizeof kMagic + 8, 4);
  std::memcpy(&length, bytes.data() + sizeof kMagic + 12, 4);
  // The length must account for the whole file: 1024 bytes with the 24-byte header must say 1000,
  // so a truncated file fails here.
  if (key != keyOf(vertex, fragment) || length != bytes.size() - kHead) return false;
  GLuint p = glCreateProgram();
  glProgramBinary(p, format, bytes.data() + kHead, static_cast<GLsizei>(length));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Drains the errors as well, so that later checks do not see them.
  while (glGetError() != GL_NO_ERROR) {  // a format the driver no longer takes: compiled instead
    ok = 0;
  }
  if (!ok) {
    glDeleteProgram(p);
    return false;
  }
  prog = p;
  return true;
}

void keepProgram(GLuint prog, const char* name, const std::string& vertex, const std::string& fragment) {
  if (!keepsPrograms()) return;
  GLint length = 0;
  glGetProgramiv(prog, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<size_t>(length) > kMaxFile - kHead) return;
  std::string bytes(kHead + static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei got = 0;
  glGetProgramBinary(prog, length, &got, &format, bytes.data() + kHead);
  // A binary of another length than announced is not kept, as the header would no longer fit it.
  if (glGetError() != GL_NO_ERROR || got != length) return;
  uint64_t key = keyOf(vertex, fragment);
  uint32_t f = format, n = static_cast<uint32_t>(length);
  // Magic at byte 0, key at 8, format at 16, length at 20 and the binary from 24, as
  // loadKeptProgram reads them.
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  std::memcpy(bytes.data() + sizeof kMagic, &key, 8);
  std::memcpy(bytes.data() + sizeof kMagic + 8, &f, 4);
  std::memcpy(bytes.data() + sizeof kMagic + 12, &n, 4);
  std::string err = files::privateDir(cacheDir());
  // Written only once the folder is ready; either error ends as one warning, and the running
  // program is unaffected.
  if (err.empty()) err = files::writeWhole(fileOf(name), bytes);
  if (!err.empty()) Debug::LogWarning("Shader program '" + std::string(name) + "' not kept: " + err);
}

#endif
