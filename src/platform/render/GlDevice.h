#pragma once
// What draws the frames: the graphics device's name as the driver gives it (in a browser the
// unmasked renderer where the browser tells it, since its plain renderer string is the
// browser's own name), and whether that is a software rasteriser.
#include <string>

// The current context's device; "" when nothing says (a browser that masks it).
std::string gpuName();
// True for a rasteriser on the CPU (Mesa's llvmpipe and softpipe, SwiftShader, WARP).
bool isSoftwareRasteriser(const std::string& device);
