#pragma once
// The interface's pictures (assets/ui/NAME.png) in memory, loaded once each. The
// window uploads them as textures; the layout checker reads their colours.
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct UiPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first
  unsigned texture = 0;             // set by the window once uploaded
  // Mean colour (alpha-weighted, with the mean coverage as alpha) over a part of the
  // picture given in fractions of its size, top-left origin.
  Color mean(float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) const;
};

// The picture named `stem`, or nullptr when its file is missing or unreadable (said once
// in the log, naming the file).
UiPicture* uiPicture(const std::string& stem);
// Uploads the picture as a texture once (needs the window's GL context; Window.cpp).
void ensureUiTexture(UiPicture& pic);
// Every picture loaded so far (the window frees their textures on close).
std::vector<UiPicture*> loadedUiPictures();
