#pragma once
// Assets a scene file declares: materials (the skies) and audio clips.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Material : public Object {
 public:
  const char* typeName() const override { return "Material"; }
  std::string name;
  Color color;
  Color horizon{1, 1, 1, 1};  // sky materials: the colour at the horizon
};

class AudioClip : public Object {
 public:
  // A short sound the mixer makes for a clip without samples, as its scene entry declares
  // it ("sound": "horn"); None: the clip is only timed and plays silence.
  enum class Made { None, Horn, Click, Chime, Hum };
  const char* typeName() const override { return "AudioClip"; }
  std::string name;
  float length = 0;  // seconds
  int frequency = 22050;
  std::vector<float> samples;  // mono; empty for clips that are only timed or made by the mixer
  Made made = Made::None;
};
