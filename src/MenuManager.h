#pragma once
// The menu controller. This header starts with the values that cross from the menu to
// the gameplay scene; the menu itself is built on top.
#include <string>

#include "platform/Engine.h"

class MenuManager : public Behaviour {
 public:
  // Process-wide, outliving the menu scene.
  static int LEVELSELECTION_NO;          // the level to play (start: 0)
  static Ref<MenuManager> _INSTAMENU;    // the latest menu controller
  // The plain values the gameplay scene reads "through" _INSTAMENU after the menu scene
  // is gone: kept here, mirrored from the latest menu controller when it installs itself
  // and when "MOOD1"/"MOOD2" change the mode.
  static int selectedModeMirror;                 // start: 0
  static std::string skyboxPrefKeyMirror;        // start: "SkyboxIndex"

  // Per menu visit.
  int _selectedMode = 0;
  std::string SkyboxPrefKey = "SkyboxIndex";
};
