#pragma once
// Linked shader programs kept between runs where the driver hands them out
// (GL_ARB_get_program_binary; WebGL has none). One file per program in the folder, holding
// a key made of the driver's vendor, renderer and version and both stage sources: a file
// whose key differs (another driver or version, changed shaders), that is damaged or that
// the driver refuses is ignored, the program is compiled from its sources and the file
// written anew.
#include <string>

#include "platform/render/GlApi.h"

// Where programs are kept ("" keeps none, the default).
void setProgramCacheDir(const std::string& dir);
// Links `prog` from the kept file `name`: true when the driver took it.
bool loadKeptProgram(GLuint& prog, const char* name, const std::string& vertex, const std::string& fragment);
// Keeps the linked `prog` under `name`; a failure to write only costs the next start its
// compile. The program must have been linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT set.
void keepProgram(GLuint prog, const char* name, const std::string& vertex, const std::string& fragment);
// Whether programs are kept at all (a folder set and a driver with a binary format).
bool keepsPrograms();
