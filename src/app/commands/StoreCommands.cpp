// Scenario commands for the disk under the save store and the reminders:
//   disk full      every write to their files fails as on a disk with no room left
//   disk free      the room is back (and any read faults are gone)
//   expect notice "TEXT"   what the window tells the player about the save ("" for nothing)
#include "app/ScenarioApi.h"
#include "platform/store/DiskVfs.h"
#include "platform/store/PlayerPrefs.h"

namespace {
using Args = std::vector<ScenarioToken>;

void freeDisk() {
  storage::setDiskFull(false);
  storage::setDiskLimit(-1);
  storage::setReadFaults(false);
}

const ScenarioRegistration registration([] {
  registerScenarioLifecycle({[](const std::string&) { freeDisk(); }, {}, {}});
  registerScenarioCommand({
      "disk",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        if (a.size() != 1 || a[0].quoted || (a[0].text != "full" && a[0].text != "free"))
          return "usage: disk full|free";
        return "";
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        if (a[0].text == "full") storage::setDiskFull(true);
        else freeDisk();
        return "";
      },
      {},
  });
  registerScenarioCommand({
      "expect notice",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string { return a.size() == 1 && a[0].quoted ? "" : "usage: expect notice \"TEXT\""; },
      {},
      [](const Args& a, ScenarioWorld&, std::string& expected, std::string& got) {
        expected = "\"" + a[0].text + "\"";
        got = "\"" + Store::playerNotice() + "\"";
        return Store::playerNotice() == a[0].text;
      },
  });
});
}  // namespace
