// Key bindings in the store: a rebound key moves the action that held it to the freed key,
// and a stored value that is no key falls back to the default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>

#include "app/screen/KeyBindings.h"
#include "platform/store/PlayerPrefs.h"

namespace {

class KeyBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("truck-keys-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_EQ(Store::open(dir_.string()), "");
  }
  void TearDown() override {
    Store::close();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(KeyBindingsTest, ABoundKeyIsSavedAndNoKeyDrivesTwoActions) {
  using A = DriveAction;
  EXPECT_EQ(KeyBindings::key(A::Accelerate), SDL_SCANCODE_W);
  KeyBindings::bind(A::Accelerate, SDL_SCANCODE_UP);
  EXPECT_EQ(KeyBindings::key(A::Accelerate), SDL_SCANCODE_UP);
  EXPECT_EQ(PlayerPrefs::GetInt("Desktop.Key.Accelerate"), SDL_SCANCODE_UP);
  EXPECT_EQ(KeyBindings::actionOf(SDL_SCANCODE_W), A::Count) << "W is free now";
  // Taking D (steer right) for accelerating hands UP to steering right.
  KeyBindings::bind(A::Accelerate, SDL_SCANCODE_D);
  EXPECT_EQ(KeyBindings::key(A::Accelerate), SDL_SCANCODE_D);
  EXPECT_EQ(KeyBindings::key(A::SteerRight), SDL_SCANCODE_UP);
  KeyBindings::reset();
  EXPECT_EQ(KeyBindings::key(A::SteerRight), SDL_SCANCODE_D);
}

TEST_F(KeyBindingsTest, AStoredValueThatIsNoKeyReadsAsTheDefault) {
  for (int bad : {0, -5, static_cast<int>(SDL_NUM_SCANCODES), 1 << 20}) {
    PlayerPrefs::SetInt("Desktop.Key.Brake", bad);
    EXPECT_EQ(KeyBindings::key(DriveAction::Brake), SDL_SCANCODE_SPACE) << bad;
  }
  KeyBindings::bind(DriveAction::Brake, -3);  // refused: not a key
  EXPECT_EQ(KeyBindings::key(DriveAction::Brake), SDL_SCANCODE_SPACE);
}

}  // namespace
