#pragma once
// The gameplay scene's rules per level, kept in its data (the level-play controller's
// `levelRules` and `handOvers`): how each level starts, whether its start step shows the
// truck, what a completion pays, and where each loading point hands the truck over. Code
// reads them through LevelTable only; a scene file with a bad entry is refused whole.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

struct LevelRule {
  enum class Start {
    StartingPoint,  // the truck takes the level's "Starting_Point" pose; the goal arrow shows
    Walking,        // the driver walks first: truck and both environments hidden at the start
    AsPlaced,       // the truck stays where the scene put it
  };
  int level = 0;
  Start start = Start::AsPlaced;
  bool showsTruck = true;  // false: the start step leaves the truck's active state to the level
  int payout = 0;          // coins a completion adds
};

// Where a loading point's script (by its type name) turns and moves the truck it hands over:
// yaw in degrees (pitch and roll 0), world position.
struct HandOver {
  std::string script;
  float yaw = 0;
  Vector3 position;
};

struct LevelTable {
  std::vector<LevelRule> levels;  // entry i is level i
  std::vector<HandOver> handOvers;
  const LevelRule* level(int n) const;                      // nullptr when the table has no such level
  const HandOver* handOver(const std::string& script) const;  // nullptr when the script has none
};

// Scene-file forms: each entry an object with every key given, the levels from 0 in order.
template <>
struct FieldCodec<std::vector<LevelRule>> : PlainCodec {
  static std::string typeText() { return "level table"; }
  static std::string load(std::vector<LevelRule>& f, const Data& d, LoadContext& ctx);
  static std::optional<Value> toValue(const std::vector<LevelRule>&) { return std::nullopt; }
  static std::string fromValue(std::vector<LevelRule>&, const Value&) { return "the level table cannot be set from a value"; }
};
template <>
struct FieldCodec<std::vector<HandOver>> : PlainCodec {
  static std::string typeText() { return "hand-over list"; }
  static std::string load(std::vector<HandOver>& f, const Data& d, LoadContext& ctx);
  static std::optional<Value> toValue(const std::vector<HandOver>&) { return std::nullopt; }
  static std::string fromValue(std::vector<HandOver>&, const Value&) { return "the hand-overs cannot be set from a value"; }
};
