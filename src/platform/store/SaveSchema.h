#pragma once
// Every key kept in the save store, each declared once here with its type and the value a
// read gives when nothing is stored; the game, the window and the tools read and write the
// store through these. Writing through a key tells whoever watches it (the renderer's
// quality and the mixer's volumes follow their settings so, without reading the store).
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Hooks.h"

template <class T>
class SaveKey {
 public:
  constexpr SaveKey(const char* name, T fallback) : name_(name), fallback_(fallback) {}
  const char* name() const { return name_; }
  T fallback() const { return fallback_; }
  T get() const;                // the stored value, or the fallback when nothing is stored
  void set(T value) const;      // writes, then runs the key's watchers
  bool stored() const;
  bool is(T value) const { return stored() && get() == value; }  // stored, and with that value
  // fn(value) after every write through this key, and when a store is opened.
  [[nodiscard]] Hook watch(std::function<void(T)> fn) const;

 private:
  const char* name_;
  T fallback_;
};

// Keys made of a prefix, a part given at run time and a suffix (a truck's unlock key is its
// object's name followed by "BUSS_IS_UNLOCK").
template <class T>
class SaveKeyFamily {
 public:
  constexpr SaveKeyFamily(const char* prefix, const char* suffix, T fallback)
      : prefix_(prefix), suffix_(suffix), fallback_(fallback) {}
  std::string name(std::string_view part) const { return std::string(prefix_).append(part).append(suffix_); }
  const char* prefix() const { return prefix_; }
  T get(std::string_view part) const;
  void set(std::string_view part, T value) const;
  bool stored(std::string_view part) const;

 private:
  const char* prefix_;
  const char* suffix_;
  T fallback_;
};

namespace Save {
// Progress.
inline constexpr SaveKey<int> score{"score", 0};                      // the coin balance
inline constexpr SaveKey<int> LevelsUnlockeds{"LevelsUnlockeds", 0};  // highest playable level
inline constexpr SaveKey<int> CurrentLevel{"CurrentLevel", 0};        // level completed last
inline constexpr SaveKey<int> nextUnlockedLeve{"nextUnlockedLeve", 0};
inline constexpr SaveKey<int> FirstLevelCompleted{"FirstLevelCompleted", 0};  // presence, then 1
inline constexpr SaveKey<int> CAR_SELECTION_{"CAR_SELECTION_", 0};    // the selected truck
inline constexpr SaveKeyFamily<int> truckUnlocked{"", "BUSS_IS_UNLOCK", 0};  // 1 owned, 0 for sale
inline constexpr SaveKey<int> LEVEL_NO{"LEVEL_NO", 0};
inline constexpr SaveKey<int> LEVEL_IS_NEXT{"LEVEL_IS_NEXT", 0};
// Day or night (1 day, 0 night) under the name the menu controller's field gives.
inline constexpr const char* kDayNightKeyDefault = "SkyboxIndex";
inline constexpr SaveKeyFamily<int> dayNight{"", "", 0};
// Settings.
inline constexpr SaveKey<int> STERING_C{"STERING_C", 0};  // on-screen driving controls
inline constexpr SaveKey<float> VolumeLevel{"VolumeLevel", 0.5f};
inline constexpr SaveKey<float> VolumeLevels{"VolumeLevels", 0.5f};  // also the made sounds' loudness
inline constexpr SaveKey<float> audioSourceVolume{"audioSourceVolume", 0.0f};
// 0 low, 1 medium, 2 high. When nothing is stored the renderer's own choice for the device
// runs (medium on a software renderer), and the settings show that.
inline constexpr SaveKey<int> GraphicsQuality{"GraphicsQuality", 2};
// Reminders were scheduled once on this install (presence only).
inline constexpr SaveKey<int> NotificationsScheduled{"NotificationsScheduled", 0};

// The window's own settings; no script reads them and a replay without a window never
// writes them.
inline constexpr const char* kWindowOnlyPrefix = "Desktop.";
inline constexpr SaveKey<int> DesktopFullscreen{"Desktop.Fullscreen", 0};
inline constexpr SaveKey<int> DesktopVSync{"Desktop.VSync", 1};
inline constexpr SaveKey<float> DesktopMasterVolume{"Desktop.MasterVolume", 1.0f};
inline constexpr SaveKey<int> DesktopScale{"Desktop.Scale", 100};  // interface size, percent
inline constexpr SaveKey<int> DesktopRenderScale{"Desktop.RenderScale", 0};  // 3D resolution, percent; 0 automatic
inline constexpr SaveKey<int> DesktopWindowX{"Desktop.Window.X", 0};
inline constexpr SaveKey<int> DesktopWindowY{"Desktop.Window.Y", 0};
inline constexpr SaveKey<int> DesktopWindowW{"Desktop.Window.W", 0};
inline constexpr SaveKey<int> DesktopWindowH{"Desktop.Window.H", 0};
inline constexpr SaveKeyFamily<int> DesktopKey{"Desktop.Key.", "", 0};  // a drive action's scancode

// A key was written by its name (a playtest's "set"): its watchers run.
void written(const std::string& name);
// A store was opened: every watcher runs with what it holds.
void storeOpened();
}  // namespace Save
