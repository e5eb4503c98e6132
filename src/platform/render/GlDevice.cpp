/*
 * Asks the graphics context for its device name and matches that name against known software
 * rasterisers. A context must be current for a useful answer; without a name the result is "",
 * which counts as hardware.
 */
#include "platform/render/GlDevice.h"

#include "platform/render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <cstdlib>

namespace {
// The unmasked renderer from the page's WebGL context, or "" when the browser withholds it.
EM_JS(char*, unmaskedRenderer, (), {
  var gl = typeof GLctx !== "undefined" ? GLctx : null;
  var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || "";
  var n = lengthBytesUTF8(name) + 1;
  var out = _malloc(n);
  stringToUTF8(name, out, n);
  return out;
});
}  // namespace

std::string gpuName() {
  char* name = unmaskedRenderer();
  std::string out = name ? name : "";
  // The script side took this memory with _malloc, so it is released here after the copy.
  std::free(name);
  return out;
}
#else
std::string gpuName() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}
#endif

bool isSoftwareRasteriser(const std::string& device) {
  // The match is case-sensitive and may sit anywhere in the name, since drivers add details around
  // it.
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Microsoft Basic Render"})
    if (device.find(soft) != std::string::npos) return true;
  return false;
}
