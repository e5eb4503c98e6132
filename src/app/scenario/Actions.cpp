// Built-in set-up, running and input commands.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/scenario/Commands.h"
#include "app/scenario/Session.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Registry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"
#include "platform/ui/Widgets.h"

namespace scn {
namespace {

using A = const Args&;

// The value is parsed before the instance is looked up, so a wrong value is reported even when no
// such component exists yet. The first step that fails ends the work, and its message is the
// result; the text from field->set is returned as it comes.
std::string setField(const std::string& name, const ScenarioToken& tok) {
  const TypeInfo* type;
  const FieldInfo* field;
  if (auto e = parseFieldName(name, type, field, true); !e.empty()) return e;
  Value v;
  if (auto e = fieldValue(*field, tok, v); !e.empty()) return e;
  Component* owner = nullptr;
  // A class-wide field is written with a null owner and so needs no instance; the lookup for other
  // fields can fail if nothing of that type is found.
  if (!field->isStatic)
    if (auto e = findInstance(*type, nullptr, owner); !e.empty()) return e;
  return field->set(owner, v);
}

// Runs after the F item of the form has accepted the name, which is why the result of
// parseFieldName is dropped here; without that earlier check type and field could be left unset.
// The parsed value is thrown away, since only the message matters, and the run step parses it
// again.
std::string checkFieldValue(A a) {
  const TypeInfo* type;
  const FieldInfo* field;
  parseFieldName(a[0].text, type, field, true);
  Value v;
  return fieldValue(*field, a[1], v);
}

// Clicks only what is active and interactable, so a scenario stops with a message that names the
// object's path instead of pressing a button that is hidden or greyed out.
std::string press(A a, Session& s) {
  std::string err;
  auto* b = s.componentOf<Button>(a[0].text, "Button", err);
  if (!b) return err;
  if (!b->gameObject().activeInHierarchy()) return b->gameObject().path() + " is not active in the hierarchy";
  if (!b->interactable) return b->gameObject().path() + " is not interactable";
  b->Click();
  return "";
}

// Finds the method, converts the argument for it, then looks for the instance, and stops at the
// first error. A missing argument goes to methodArg as null, so that function decides whether the
// method can do without one.
std::string call(A a, Session& s) {
  const TypeInfo* type;
  const MethodInfo* m;
  if (auto e = parseMethodName(a[0].text, type, m); !e.empty()) return e;
  Value v;
  if (auto e = methodArg(*m, a.size() > 1 ? &a[1] : nullptr, v); !e.empty()) return e;
  Component* owner = nullptr;
  if (auto e = findInstance(*type, nullptr, owner); !e.empty()) return e;
  (void)s;
  return m->invoke(*owner, v);
}

std::string teleport(A a, Session& s) {
  std::string err;
  GameObject* go = s.object(a[0].text, err);
  if (!go) return err;
  Vector3 to;
  // The form check has already settled the shape: an unquoted "to" means a second selector follows
  // in a[2], otherwise a[1] to a[3] are numbers. The destination's position is read once, so the
  // moved object does not follow it later.
  if (a[1].text == "to" && !a[1].quoted) {
    GameObject* dest = s.object(a[2].text, err);
    if (!dest) return err;
    to = dest->transform().position();
  } else {
    to = {static_cast<float>(number(a[1])), static_cast<float>(number(a[2])), static_cast<float>(number(a[3]))};
  }
  go->transform().setPosition(to);
  // The hooks run after setPosition, so each one sees the object already in its new place. A
  // lookup that failed has returned before this point and runs none of them.
  for (auto& hook : scenarioTeleportHooks()) hook(*go);
  return "";
}

// The last return also takes any word it does not know, which is fine only because the command's
// form lets through none, carrier and lan alone. A new word in the form needs its own line here.
NetworkReachability networkOf(const std::string& w) {
  if (w == "none") return NetworkReachability::NotReachable;
  if (w == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace

// Each entry lists name, phase, forms, usage, parse step, run step and check; the empty last
// member is what makes expectation() false for them. A parse step runs only once a form has
// matched, so these lambdas index and convert arguments without testing them again. Keep forms and
// lambdas in step when changing either.
void addActions(std::vector<Command>& t) {
  const When setup = When::SetupOnly, any = When::AnyTime, live = When::AfterLaunch;
  // --- set-up ---
  t.push_back({"fps", setup, {"I"}, "fps N", [](A a) {
                 return integer(a[0]) >= 1 && integer(a[0]) <= 1000 ? "" : "fps must be from 1 to 1000";
               }, [](A a, Session& s) { s.setFps(static_cast<int>(integer(a[0]))); return std::string(); }, {}});
  t.push_back({"seed", setup, {"I"}, "seed N", [](A a) {
                 // A negative seed is refused because the cast to uint64_t would turn -1 into
                 // 18446744073709551615.
                 return integer(a[0]) >= 0 && integer(a[0]) <= (int64_t{1} << 62) ? "" : "seed must be from 0 to 2^62";
               }, [](A a, Session& s) { s.setSeed(static_cast<uint64_t>(integer(a[0]))); return std::string(); }, {}});
  t.push_back({"device memory", setup, {"I"}, "device memory MB", [](A a) {
                 // The upper bound keeps the cast to int in the run step exact: 2147483648 is
                 // refused here instead of being narrowed.
                 return integer(a[0]) > 0 && integer(a[0]) <= INT32_MAX ? "" : "memory must be from 1 to 2147483647 MB";
               }, [](A a, Session& s) { s.memoryMB = static_cast<int>(integer(a[0])); return std::string(); }, {}});
  t.push_back({"device network", any, {"none|carrier|lan"}, "device network none|carrier|lan", {},
               [](A a, Session& s) {
                 s.network = networkOf(a[0].text);
                 // Before launch the choice is only kept in the session; once launched it must
                 // also reach the Device, or the running game would go on seeing the old network.
                 if (s.launched()) Device::get().reachability = s.network;
                 return std::string();
               }, {}});
  t.push_back({"clock", setup, {"T"}, "clock \"YYYY-MM-DD HH:MM:SS\"", [](A a) {
                 // The time is parsed twice, here to test it and in the run step to store it, so
                 // the run step can assign the result without checking.
                 return Device::parseLocalTime(a[0].text) ? "" : "bad time " + quote(a[0].text) +
                                                                     " (expected \"YYYY-MM-DD HH:MM:SS\")";
               }, [](A a, Session& s) { s.clock = Device::parseLocalTime(a[0].text); return std::string(); }, {}});
  t.push_back({"preset", setup, {"F V"}, "preset Class.field VALUE", [](A a) {
                 const TypeInfo* type;
                 const FieldInfo* field;
                 parseFieldName(a[0].text, type, field, true);
                 // Tested before the value, so a class-wide field gets the hint to use set even if
                 // its value is wrong as well.
                 if (field->isStatic) return a[0].text + " is class-wide: use set";
                 return checkFieldValue(a);
               }, [](A a, Session& s) {
                 Preset p;
                 parseFieldName(a[0].text, p.type, p.field, true);
                 fieldValue(*p.field, a[1], p.value);
                 // Presets are added in file order and not merged, so two lines for one field
                 // leave two entries.
                 s.presets.push_back(p);
                 return std::string();
               }, {}});
  t.push_back({"store int", any, {"K I"}, "store int KEY N", [](A a) {
                 // The token is read as 64 bits, so 2147483648 is seen as too large here and never
                 // reaches the narrowing cast below.
                 bool fits = integer(a[1]) >= INT32_MIN && integer(a[1]) <= INT32_MAX;
                 return fits ? "" : "number " + a[1].text + " does not fit in 32 bits";
               }, [](A a, Session& s) {
                 // This command is allowed before launch, so the store may not be open yet. If it
                 // cannot be opened, nothing is set and Save is not told of the key.
                 if (auto e = s.ensureStore(); !e.empty()) return e;
                 PlayerPrefs::SetInt(a[0].text, static_cast<int>(integer(a[1])));
                 Save::written(a[0].text);
                 return std::string();
               }, {}});
  t.push_back({"store float", any, {"K N"}, "store float KEY F", [](A a) {
                 // A value past the float range would be stored as infinity.
                 bool fits = std::isfinite(number(a[1])) && std::fabs(number(a[1])) <= FLT_MAX;
                 // FLT_MAX is about 3.4e38, so 3e38 passes and 1e39 is refused.
                 return fits ? "" : "number " + a[1].text + " does not fit in a float";
               }, [](A a, Session& s) {
                 if (auto e = s.ensureStore(); !e.empty()) return e;
                 PlayerPrefs::SetFloat(a[0].text, static_cast<float>(number(a[1])));
                 Save::written(a[0].text);
                 return std::string();
               }, {}});
  // --- running ---
  // Parsed as any-time so that a file can launch again after the game quit by itself.
  t.push_back({"launch", any, {"", "scene I"}, "launch | launch scene N", [](A a) {
                 // With the "scene I" form a[0] is the word scene and the number is a[1]; a bare
                 // launch has no arguments, so the empty test must come first.
                 return a.empty() || (integer(a[1]) >= 0 && integer(a[1]) <= 1000) ? "" : "scene must be from 0 to 1000";
               }, [](A a, Session& s) {
                 return s.launch(a.empty() ? 0 : static_cast<int>(integer(a[1])));
               }, {}});
  t.push_back({"step", live, {"I?"}, "step [N]", [](A a) {
                 return a.empty() ? "" : frameCountProblem(a[0]);
               }, [](A a, Session& s) { s.frames(a.empty() ? 1 : integer(a[0])); return std::string(); }, {}});
  t.push_back({"frame", live, {"N I?"}, "frame DT [N]", [](A a) {
                 // Written as a negated range so that a NaN, for which both comparisons are false,
                 // would be refused along with 0 and 60.5. The explicit std::string gives both
                 // returns the same type, which the lambda needs.
                 if (!(number(a[0]) > 0 && number(a[0]) <= 60)) return std::string("DT must be more than 0 and at most 60 seconds");
                 return a.size() < 2 ? "" : frameCountProblem(a[1]);
               }, [](A a, Session& s) {
                 // The end of the app is tested before every frame, so "frame 0.016 100" stops
                 // early if the game quits in frame 40. A count of 0 runs nothing.
                 for (int64_t i = 0, n = a.size() < 2 ? 1 : integer(a[1]); i < n && !s.appEnded(); ++i) s.frame(number(a[0]));
                 return std::string();
               }, {}});
  // Waiting is done in whole frames: framesFor turns the seconds into a count, and the frames run
  // as they do for step.
  t.push_back({"wait", live, {"N"}, "wait S", [](A a) { return waitProblem(number(a[0])); },
               [](A a, Session& s) { s.frames(s.framesFor(number(a[0]))); return std::string(); }, {}});
  t.push_back({"background", live, {"N"}, "background S",
               [](A a) { return number(a[0]) >= 0 ? "" : "background needs seconds >= 0"; }, [](A a, Session& s) {
                 if (s.appEnded()) return std::string();
                 Engine& e = Engine::get();
                 // Focus goes first and comes back last, with the pause inside it, and the time
                 // passes while the game is paused. With 0 seconds all four calls are still made.
                 e.sendFocus(false);
                 e.sendPause(true);
                 e.advanceRealTimeWithoutFrames(number(a[0]));
                 e.sendPause(false);
                 e.sendFocus(true);
                 return std::string();
               }, {}});
  t.push_back({"away", live, {"N"}, "away S", [](A a) { return number(a[0]) >= 0 ? "" : "away needs seconds >= 0"; },
               [](A a, Session& s) {
                 // Moves real time on just as background does, but sends no focus or pause calls
                 // around it.
                 if (!s.appEnded()) Engine::get().advanceRealTimeWithoutFrames(number(a[0]));
                 return std::string();
               }, {}});
  t.push_back({"focus", live, {"B"}, "focus true|false", {}, [](A a, Session& s) {
                 if (!s.appEnded()) Engine::get().sendFocus(boolean(a[0]));
                 return std::string();
               }, {}});
  t.push_back({"pause", live, {"B"}, "pause true|false", {}, [](A a, Session& s) {
                 if (!s.appEnded()) Engine::get().sendPause(boolean(a[0]));
                 return std::string();
               }, {}});
  t.push_back({"quit", live, {""}, "quit", {}, [](A, Session& s) { s.quit(); return std::string(); }, {}});
  t.push_back({"kill", live, {""}, "kill", {}, [](A, Session& s) { s.kill(); return std::string(); }, {}});
  // Allowed before launch as well, but a field that is not class-wide still needs an instance at
  // that moment, or setField returns the lookup error.
  t.push_back({"set", any, {"F V"}, "set Class.field VALUE", checkFieldValue,
               [](A a, Session&) { return setField(a[0].text, a[1]); }, {}});
  t.push_back({"echo", any, {"T"}, "echo \"TEXT\"", {}, [](A a, Session& s) {
                 if (!s.options().quiet) {
                   // stderr is flushed before printing and stdout after, so the echo keeps its
                   // place among other messages when both streams go to the same terminal.
                   std::fflush(stderr);
                   std::printf("%s\n", a[0].text.c_str());
                   std::fflush(stdout);
                 }
                 return std::string();
               }, {}});
  t.push_back({"log clear", any, {""}, "log clear", {}, [](A, Session& s) { s.clearLog(); return std::string(); }, {}});
  // --- input ---
  t.push_back({"press", live, {"S"}, "press SEL", {}, press, {}});
  t.push_back({"call", live, {"M V?"}, "call Class.Method [ARG]", [](A a) {
                 const TypeInfo* type;
                 const MethodInfo* m;
                 // The M item has already accepted the name, so only the argument can still be
                 // wrong. Finding the instance is left to the run step, as it may not exist when
                 // the file is parsed.
                 parseMethodName(a[0].text, type, m);
                 Value v;
                 return methodArg(*m, a.size() > 1 ? &a[1] : nullptr, v);
               }, call, {}});
  t.push_back({"slide", live, {"S N"}, "slide SEL VALUE", {}, [](A a, Session& s) {
                 std::string err;
                 auto* sl = s.componentOf<Slider>(a[0].text, "Slider", err);
                 if (!sl) return err;
                 // Only the lookup can fail on this path; the active and interactable tests made
                 // for press are not made here.
                 sl->setValue(static_cast<float>(number(a[1])));
                 return std::string();
               }, {}});
  t.push_back({"select", live, {"none", "S"}, "select SEL | select none", {}, [](A a, Session& s) {
                 // Unquoted none clears the selection, while a quoted "none" fails the first form,
                 // matches S and is looked up as a selector.
                 if (a[0].text == "none" && !a[0].quoted) {
                   EventSystem::SetSelectedGameObject(nullptr);
                   return std::string();
                 }
                 std::string err;
                 GameObject* go = s.object(a[0].text, err);
                 // On a failed lookup the selection stays as it was and err carries the reason; on
                 // success err is returned empty.
                 if (go) EventSystem::SetSelectedGameObject(go);
                 return err;
               }, {}});
  t.push_back({"key", live, {"down|up|tap X"}, "key down|up|tap KEY", {}, [](A a, Session&) {
                 // The X item has refused names that map to KeyCode::None, so k is a real key
                 // here.
                 KeyCode k = Input::keyFromName(a[1].text);
                 if (a[0].text == "down") Input::keyDown(k);
                 else if (a[0].text == "up") Input::keyUp(k);
                 else Input::keyTap(k);
                 return std::string();
               }, {}});
  t.push_back({"touch", live, {"begin N N", "move N N", "end"}, "touch begin X Y | touch move DX DY | touch end", {},
               [](A a, Session&) {
                 // "end" has to be tested first because it has no numbers; the other two branches
                 // read a[1] and a[2]. begin takes a point, move takes a distance from the last
                 // one.
                 if (a[0].text == "end") Input::touchEnd();
                 else if (a[0].text == "begin")
                   Input::touchBegin({static_cast<float>(number(a[1])), static_cast<float>(number(a[2]))});
                 else Input::touchMove({static_cast<float>(number(a[1])), static_cast<float>(number(a[2]))});
                 return std::string();
               }, {}});
  t.push_back({"mouse", live, {"down|up", "move N"}, "mouse down|up | mouse move DX", {}, [](A a, Session&) {
                 // The word move has its own form with a number; of the two words left, down gives
                 // true and up gives false.
                 if (a[0].text == "move") Input::mouseMove(static_cast<float>(number(a[1])));
                 else Input::mouseButton(a[0].text == "down");
                 return std::string();
               }, {}});
  t.push_back({"teleport", live, {"S to S", "S N N N"}, "teleport SEL to SEL2 | teleport SEL X Y Z", {}, teleport, {}});
}

}  // namespace scn
