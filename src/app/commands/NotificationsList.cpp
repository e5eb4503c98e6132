// `truckgame [--data-dir DIR] --notifications`: lists the reminder channels and the
// scheduled reminders kept in the data directory, with their fire times and texts.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Device.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/store/PlayerPrefs.h"

// Prints the channels and scheduled reminders of one data directory, the default one if --data-dir
// gives none, and returns the exit code: 0 when printed, 1 when they cannot be read, 2 when
// --data-dir has no value. Other arguments are passed over.
int listNotifications(int argc, char** argv) {
  std::string dir;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--data-dir") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "truckgame: --data-dir needs a value\n");
        return 2;
      }
      // Steps over the value so that it is not read as an option; if the option is repeated, the
      // last one wins.
      dir = argv[++i];
    }
  if (dir.empty()) dir = Store::defaultDataDir();
  std::string error;
  auto channels = LocalNotifications::channelsIn(dir, error);
  // Skipped when the channels failed, which keeps their error text and lets the single test below
  // cover both reads.
  auto reminders = channels ? LocalNotifications::listIn(dir, error) : std::nullopt;
  if (!reminders) {
    std::fprintf(stderr, "truckgame: cannot read the notifications in %s: %s\n", dir.c_str(), error.c_str());
    return 1;
  }
  std::printf("Notifications in %s\n", dir.c_str());
  std::printf("Channels: %zu\n", channels->size());
  for (auto& c : *channels)
    std::printf("  %s  \"%s\"  \"%s\"  importance %d\n", c.id.c_str(), c.name.c_str(), c.description.c_str(),
                c.importance);
  std::printf("Scheduled reminders: %zu\n", reminders->size());
  for (size_t i = 0; i < reminders->size(); ++i) {
    auto& r = (*reminders)[i];
    std::printf("  %zu  %s  %s  \"%s\"  \"%s\"\n", i + 1, Device::formatLocalTime(r.fireTime).c_str(),
                r.channel.c_str(), r.title.c_str(), r.text.c_str());
  }
  return 0;
}
