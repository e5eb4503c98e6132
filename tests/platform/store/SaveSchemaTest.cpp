/*
 * Checks that typed save keys and the raw preferences beneath them agree on names, defaults and
 * change notices. The fixture opens a store in a new temporary directory for each test, so a key
 * is absent until that test writes it. Values set through a typed key are read back by raw name,
 * which pins the stored spelling.
 */
#include "platform/store/SaveSchema.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

class SaveSchemaTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // mkdtemp writes the unique name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/saveschema-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(Store::open(dir_), "");
  }
  void TearDown() override {
    // Let go of the store before its directory is deleted.
    Store::abandon();
    fs::remove_all(dir_);
    ProcessFixture::TearDown();
  }
  std::string dir_;
};

TEST_F(SaveSchemaTest, ReadsGiveTheDeclaredValueUntilSomethingIsStored) {
  EXPECT_FALSE(Save::VolumeLevels.stored());
  EXPECT_FLOAT_EQ(Save::VolumeLevels.get(), 0.5f);
  Save::VolumeLevels.set(0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VolumeLevels"), 0.2f) << "written under the key's own name";
  EXPECT_FLOAT_EQ(Save::VolumeLevels.get(), 0.2f);
}

TEST_F(SaveSchemaTest, PresenceAndValueAreToldApart) {
  EXPECT_FALSE(Save::FirstLevelCompleted.is(0)) << "absent is not 0";
  Save::FirstLevelCompleted.set(0);
  EXPECT_TRUE(Save::FirstLevelCompleted.is(0));
  EXPECT_FALSE(Save::FirstLevelCompleted.is(1));
}

TEST_F(SaveSchemaTest, AFamilyKeyIsItsPartsWithNoSeparator) {
  Save::truckUnlocked.set("Truck 2", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Truck 2BUSS_IS_UNLOCK"), 1);
  EXPECT_TRUE(Save::truckUnlocked.stored("Truck 2"));
  EXPECT_FALSE(Save::truckUnlocked.stored("Truck 3"));
  Save::dayNight.set("MySky", 1);  // named by the scene: the name alone
  EXPECT_EQ(PlayerPrefs::GetInt("MySky"), 1);
}

// Whoever follows a setting hears of every way it changes, and of nothing once it stops.
TEST_F(SaveSchemaTest, WatchersHearWritesByKeyByNameAndAStoreOpening) {
  std::vector<float> heard;
  Hook h = Save::VolumeLevels.watch([&](float v) { heard.push_back(v); });
  Save::VolumeLevels.set(0.25f);
  PlayerPrefs::SetFloat("VolumeLevels", 0.75f);  // a playtest's store command...
  // The raw SetFloat does not reach the watcher by itself; this call does.
  Save::written("VolumeLevels");                 // ...names the key it wrote
  Save::written("VolumeLevel");                  // another key: not heard
  Save::VolumeLevel.set(0.1f);
  Store::close();
  ASSERT_EQ(Store::open(dir_), "");
  Save::storeOpened();  // the value the opened store holds
  h.reset();
  Save::VolumeLevels.set(1.0f);
  // 0.25 comes from set, the first 0.75 from written, the second from storeOpened; 0.1 belongs to
  // another key and 1.0 follows the reset.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 0.75f}));
}

}  // namespace
