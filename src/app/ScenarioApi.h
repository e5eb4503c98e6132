#pragma once
// Extension points of the scenario runner: parts of the app (ads, physics, analytics,
// notifications) add their own commands and launch steps here, each in its own file under
// src/app/commands/, without touching the runner. The runner owns parsing, selectors,
// timing and output; see docs/scenarios.md for the language.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameObject;
class Component;

struct ScenarioToken {
  std::string text;
  bool quoted = false;  // a "string" (escapes already resolved)
};

// What a command may use while it runs.
class ScenarioWorld {
 public:
  virtual ~ScenarioWorld() = default;
  // Resolves a selector (Class, Class.field, Class.field[i], Class#Name, tag:TAG, /Path, S/N).
  // On failure returns nullptr and sets error.
  virtual GameObject* object(const std::string& selector, std::string& error) = 0;
  // The one component of a kind on what the selector designates (or the component it names).
  virtual Component* component(const std::string& selector, const std::function<bool(const Component*)>& isKind,
                               const std::string& kindName, std::string& error) = 0;
  virtual bool launched() const = 0;
  virtual int fps() const = 0;
  virtual const std::string& dataDir() const = 0;
};

struct ScenarioCommand {
  // The command's leading words: "drive", "ads", "expect speed", "analytics start".
  std::string name;
  enum class When { SetupOnly, AnyTime, AfterLaunch } when = When::AnyTime;
  // Checks the arguments (the words after the name) when the file is parsed, before
  // anything runs; returns "" or what is wrong (printed as an ERROR line).
  std::function<std::string(const std::vector<ScenarioToken>& args)> parse;
  // An action: runs between frames; returns "" or why it failed (a FAIL line).
  std::function<std::string(const std::vector<ScenarioToken>& args, ScenarioWorld& world)> run;
  // An expectation: returns true when it holds; otherwise fills expected and got.
  std::function<bool(const std::vector<ScenarioToken>& args, ScenarioWorld& world, std::string& expected,
                     std::string& got)>
      check;
};

// Steps a service takes at the runner's moments. All optional.
struct ScenarioLifecycle {
  std::function<void(const std::string& dataDir)> fileStart;  // a new file, fresh state
  std::function<void(const std::string& dataDir)> launch;     // before scene 0 (or N) loads
  std::function<void()> shutdown;                             // after quit or kill, before a relaunch
};

void registerScenarioCommand(ScenarioCommand cmd);
void registerScenarioLifecycle(ScenarioLifecycle steps);
const std::vector<ScenarioCommand>& scenarioCommands();
// Steps run after `teleport` has moved an object (physics stops its bodies there).
void registerScenarioTeleportHook(std::function<void(GameObject& moved)> hook);
const std::vector<std::function<void(GameObject&)>>& scenarioTeleportHooks();
const std::vector<ScenarioLifecycle>& scenarioLifecycles();

// Registration from a static object in the extension's own file:
//   static const ScenarioRegistration reg([] { registerScenarioCommand({...}); });
struct ScenarioRegistration {
  explicit ScenarioRegistration(const std::function<void()>& fn) { fn(); }
};
