/*
 * Turns what the window does to the game into scenario lines and hands them to the active
 * SessionRecorder, which stores them. Presses and slides need a selector that finds the widget,
 * script calls need a class whose instance lookup finds that very component, and the rest are
 * fixed lines. When no name can be found, a warning is logged and the line goes in as a # remark,
 * which keeps the gap visible in the recording.
 */
#include "app/record/Record.h"

#include "app/record/Naming.h"
#include "app/record/SessionRecorder.h"
#include "app/scenario/Selector.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

namespace record {
namespace {
void noteObject(const GameObject* go, const std::string& verb, const std::string& tail = "") {
  SessionRecorder* r = SessionRecorder::active();
  if (!r || !go) return;
  std::string sel = selectorFor(*go);
  if (!sel.empty()) return r->note(verb + " " + sel + tail);
  // The replay goes its own way from here: say so now, not only in the file.
  Debug::LogWarning("Recording: no selector designates " + go->path() + "; the recording will not replay this " + verb);
  r->note("# " + verb + " " + go->path() + tail + ": no selector designates it");
}
void noteLine(const std::string& line) {
  if (SessionRecorder* r = SessionRecorder::active()) r->note(line);
}
}  // namespace

// Leaves out a press on a hidden or disabled button.
void press(const Button& b) {
  if (b.interactable && b.gameObjectPtr() && b.gameObject().activeInHierarchy()) noteObject(b.gameObjectPtr(), "press");
}
void slide(const Slider& s, float value) { noteObject(s.gameObjectPtr(), "slide", " " + exactNumber(value)); }
void focus(bool f) { noteLine(f ? "focus true" : "focus false"); }
void pause(bool p) { noteLine(p ? "pause true" : "pause false"); }
void call(const Component& on, const std::string& method) {
  const TypeInfo* type = Registry::get().typeOf(on);
  Component* found = nullptr;
  // Finding some instance is not enough: unless it is this very one, the replay would call the
  // method on another object.
  if (type && scn::findInstance(*type, nullptr, found).empty() && found == &on)
    return noteLine("call " + type->name + "." + method);
  std::string name = type ? type->name : "a component";
  Debug::LogWarning("Recording: no call names this " + name + "; the recording will not replay its " + method);
  noteLine("# " + name + "." + method + " on " + (on.gameObjectPtr() ? on.gameObject().path() : "?") +
           ": no call can name that instance");
}
void closeAd() { noteLine("ads close"); }
void answerConsent(bool accepted) { noteLine(accepted ? "consent answer accept" : "consent answer decline"); }

std::string notice(double seconds) {
  SessionRecorder* r = SessionRecorder::active();
  // A negative time means that the recorder has said nothing yet.
  if (!r || r->lastMessageAt() < 0) return "";
  return Engine::get().realtimeSinceStartup() - r->lastMessageAt() <= seconds ? r->lastMessage() : "";
}
}  // namespace record
