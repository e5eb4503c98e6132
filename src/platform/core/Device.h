#pragma once
// The device the game runs on: memory, network, the local clock, opening addresses, quitting.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
 public:
  static Device& get();
  static void reset();

  int systemMemoryMB = 4096;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Local date and time at launch, seconds since the epoch read as local wall time.
  int64_t launchLocalTime = 1767261600;  // 2026-01-01 10:00:00
  // Desktop runs hand addresses to the platform opener; headless runs only record them.
  bool useSystemOpener = false;
  // False where quitting cannot close the app (a browser page): controls that quit are hidden.
  bool appCanClose = true;

  // Local time now: the launch time plus real time since start.
  int64_t localNow() const;
  void openAddress(const std::string& address);
  const std::optional<std::string>& lastOpened() const { return lastOpened_; }
  const std::vector<std::string>& opened() const { return opened_; }

  // "YYYY-MM-DD HH:MM:SS" <-> seconds; parse returns nullopt on a malformed text.
  static std::optional<int64_t> parseLocalTime(const std::string& text);
  static std::string formatLocalTime(int64_t t);

 private:
  std::optional<std::string> lastOpened_;
  std::vector<std::string> opened_;
};

struct SystemInfo {
  static int systemMemorySize() { return Device::get().systemMemoryMB; }
};

struct Application {
  static NetworkReachability internetReachability() { return Device::get().reachability; }
  static void OpenURL(const std::string& address) { Device::get().openAddress(address); }
  // Ends the app after the current frame; OnApplicationQuit runs and the store is saved.
  static void Quit();
  static bool isQuitRequested();
};
