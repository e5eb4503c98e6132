#pragma once
// The OpenGL entry points the renderer uses (3.3 core, the subset WebGL 2 also has).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
