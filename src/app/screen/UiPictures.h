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
  bool textureHalved = false;       // uploaded at half the file's size (see ensureUiTexture)
  bool textureUnmipped = false;     // uploaded while mipmaps were put off (deferUiMipmaps)
  // Mean colour (alpha-weighted, with the mean coverage as alpha) over a part of the
  // picture given in fractions of its size, top-left origin.
  Color mean(float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) const;
};

// The picture named `stem`, or nullptr when its file is missing or unreadable (said once
// in the log, naming the file).
UiPicture* uiPicture(const std::string& stem);
// Whether a picture shown at `shown` screen pixels per picture pixel can be drawn from a
// texture of half its size: the files are drawn for 3840x2160 screens, so on a phone or a
// 1920x1080 window most are shown at half their size or less.
bool uiTextureHalved(float shown);
// The picture at half its size each way (odd sizes rounded up), each pixel the mean of the
// pixels it covers, colours weighted by their coverage so that clear edges stay clean.
std::vector<unsigned char> halvedRgba(const UiPicture& pic, int& width, int& height);
// Uploads the picture as a texture for showing at `shown` screen pixels per picture pixel:
// at half its size (a quarter of the memory) while that is enough, and in full from the
// first time it is shown larger, for good (so a picture shown at two sizes is not uploaded
// again and again). Needs the window's GL context (UiTextures.cpp).
void ensureUiTexture(UiPicture& pic, float shown);
// Until the first frame is on the screen, pictures are uploaded without their smaller
// copies (building those costs a software renderer more than drawing the whole frame):
// true puts them off, false lets finishUiMipmaps() build them (the window: from its second frame).
void deferUiMipmaps(bool later);
// Builds the smaller copies put off so far (nothing while they are still put off; cheap
// when there are none).
void finishUiMipmaps();
// A new texture on the window's GL context, bound: linear filtering (through mipmaps when
// asked), edges clamped, rows read tightly packed.
unsigned newUiTexture(bool mipmaps);
// Every picture loaded so far (the window frees their textures on close).
std::vector<UiPicture*> loadedUiPictures();
