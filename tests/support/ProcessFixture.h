#pragma once
// The base of every test fixture: each test starts from a fresh process state (engine,
// device, input, class-wide values, no store, the log kept whole and quiet, the simulated
// ad network and consent service at their defaults) and leaves a fresh engine behind.
// A fixture's own SetUp calls ProcessFixture::SetUp() first, then builds its world.
#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"

inline void resetProcessForTest() {
  Engine::reset();
  Device::reset();
  Input::reset();
  ProcessState::resetAll();
  Store::abandon();
  Log::get().clear();
  Log::get().keepAll(true);
  Log::get().setEcho(false);
  ads::SimulatedAdNetwork::get().resetAll();
  ads::SimulatedConsent::get().resetAll();
}

class ProcessFixture : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessForTest(); }
  void TearDown() override { Engine::reset(); }
};
