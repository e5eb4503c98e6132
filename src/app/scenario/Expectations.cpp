// Built-in expectations: one table of kind -> check. A check fills what was expected and
// what it found; a selector that resolves to nothing is reported as what was found.
#include <climits>
#include <cmath>

#include "app/scenario/Commands.h"
#include "app/scenario/Session.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/Registry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Widgets.h"

namespace scn {
namespace {

using A = const Args&;
using Check = std::function<bool(A, Session&, std::string&, std::string&)>;
// Wide enough to absorb the gap between a float and the decimal number in the file: 0.1 held as a
// float differs by about 0.0000000015.
constexpr double kTol = 0.0001;

std::string yesNo(bool b) { return b ? "true" : "false"; }

// A component of kind T on the selector, then compare what read() finds with want.
template <class T, class R>
Check onComponent(const char* kind, R read) {
  // kind is captured as a bare pointer that outlives this call inside the table, so callers must
  // pass a string literal or something that lives as long.
  return [kind, read](A a, Session& s, std::string& exp, std::string& got) {
    std::string err;
    T* c = s.componentOf<T>(a[0].text, kind, err);
    if (!c) {
      // With no component, the expected side shows the last argument, which is the wanted value in
      // these forms, or the kind if the selector stands alone. The lookup error goes in as what
      // was found, and read is never called.
      exp = a.size() > 1 ? (a.back().quoted ? quote(a.back().text) : a.back().text) : kind;
      got = err;
      return false;
    }
    return read(*c, a, exp, got);
  };
}

bool compareBool(bool actual, const ScenarioToken& want, std::string& exp, std::string& got) {
  exp = want.text;
  got = yesNo(actual);
  return actual == boolean(want);
}

// The tolerance is inclusive, and both sides go through fmt so that a failure message prints them
// alike.
bool compareNum(double actual, const ScenarioToken& want, std::string& exp, std::string& got, double tol = kTol) {
  exp = fmt(number(want));
  got = fmt(actual);
  return std::fabs(actual - number(want)) <= tol;
}

// The enabled flag has no common base class here, so each kind is tried in turn and the first that
// fits answers. An empty result means "has no such flag", and the enabled expectation relies on
// that to pick a component. A new kind with a flag needs a line here.
std::optional<bool> enabledOf(const Component* c) {
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
  if (auto* g = dynamic_cast<const Graphic*>(c)) return g->enabled;
  if (auto* an = dynamic_cast<const Animator*>(c)) return an->enabled;
  if (auto* l = dynamic_cast<const Light*>(c)) return l->enabled;
  if (auto* cam = dynamic_cast<const Camera*>(c)) return cam->enabled;
  if (auto* au = dynamic_cast<const AudioSource*>(c)) return au->enabled;
  return std::nullopt;
}

bool valueHolds(A a, Session&, std::string& exp, std::string& got) {
  const TypeInfo* type;
  const FieldInfo* field;
  // Errors from these two parses are dropped because the form and the parse step in
  // addExpectations have already accepted both arguments.
  parseFieldName(a[0].text, type, field, true);
  Value want;
  fieldValue(*field, a[1], want);
  exp = show(want);
  Component* owner = nullptr;
  if (!field->isStatic)
    if (auto e = findInstance(*type, nullptr, owner); !e.empty()) {
      got = e;
      return false;
    }
  std::optional<Value> v = field->get(owner);
  // A field may have nothing to give; that counts as a failure whatever value was wanted.
  if (!v) {
    got = "no value";
    return false;
  }
  got = show(*v);
  if (auto* d = std::get_if<double>(&*v)) {
    // The wanted value may have been parsed as an integer even though the field holds a double, so
    // it is widened first; std::get<double> on it would throw. With 2 wanted, 2.00005 holds and
    // 2.001 does not.
    double w = std::holds_alternative<int64_t>(want) ? static_cast<double>(std::get<int64_t>(want)) : std::get<double>(want);
    return std::fabs(*d - w) <= kTol;
  }
  // Everything that is not a double must match exactly, in type as well as in value.
  return *v == want;
}

bool storeHolds(A a, Session& s, std::string& exp, std::string& got) {
  const std::string& key = a[0].text;
  // Only the bare word counts as absent.
  bool absent = a[1].text == "absent" && !a[1].quoted;
  exp = absent ? "absent" : a[1].text;
  if (auto e = s.ensureStore(); !e.empty()) {
    got = e;
    return false;
  }
  // A missing key is a success only if absence was wanted. It has to be settled before the reads
  // below, which would otherwise return default values.
  if (!PlayerPrefs::HasKey(key)) {
    got = "absent";
    return absent;
  }
  // GetInt gives back the default when the key holds no integer, so two different defaults tell
  // the types apart. A stored INT_MIN equals the first default but not the second, and so still
  // counts as an integer; a float returns both defaults and does not.
  bool isInt = PlayerPrefs::GetInt(key, INT_MIN) != INT_MIN || PlayerPrefs::GetInt(key, INT_MAX) != INT_MAX;
  // An integer is compared as one: through a float, 16777217 and 16777216 would be equal.
  int64_t stored = isInt ? PlayerPrefs::GetInt(key) : 0;
  double actual = isInt ? static_cast<double>(stored) : static_cast<double>(PlayerPrefs::GetFloat(key));
  got = isInt ? std::to_string(stored) : fmt(actual);
  // Comes after got is filled, so a key that should be absent is reported with the value it holds.
  if (absent) return false;
  int64_t i;
  // A whole number against a stored integer is compared exactly. If 2.5 is wanted, parseInt fails
  // and the comparison with tolerance below decides.
  if (isInt && parseInt(a[1].text, i)) return stored == i;
  return std::fabs(actual - number(a[1])) <= kTol;
}

// Log lines since launch matching the text (exactly, or containing it).
int64_t logMatches(Session& s, const std::string& text, bool contains) {
  int64_t n = 0;
  for (auto& e : s.log())
    if (contains ? e.text.find(text) != std::string::npos : e.text == text) ++n;
  return n;
}

std::string logSample(Session& s, const std::string& text) {
  // The closest clue: the last line containing the text, else the last line.
  const auto& log = s.log();
  // Searched from the end so that the most recent similar line is shown. The empty test in the
  // fallback guards log.back().
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->text.find(text) != std::string::npos) return "last similar line " + quote(it->text);
  return log.empty() ? "no log lines" : std::to_string(log.size()) + " lines, the last " + quote(log.back().text);
}

bool positionHolds(A a, Session& s, std::string& exp, std::string& got) {
  std::string err;
  // The wanted numbers are narrowed to float like the position itself, so both sides carry the
  // same rounding.
  Vector3 want{static_cast<float>(number(a[1])), static_cast<float>(number(a[2])), static_cast<float>(number(a[3]))};
  double tol = a.size() > 4 ? number(a[4]) : 0.01;
  exp = "(" + fmt(want.x) + ", " + fmt(want.y) + ", " + fmt(want.z) + ")";
  GameObject* go = s.object(a[0].text, err);
  if (!go) {
    got = err;
    return false;
  }
  Vector3 p = go->transform().position();
  got = "(" + fmt(p.x) + ", " + fmt(p.y) + ", " + fmt(p.z) + ")";
  // Each axis is tested by itself, so the tolerance is a box and not a distance: being 0.009 off
  // on all three axes passes at 0.01, though the object is about 0.0156 away.
  return std::fabs(p.x - want.x) <= tol && std::fabs(p.y - want.y) <= tol && std::fabs(p.z - want.z) <= tol;
}

bool yawHolds(A a, Session& s, std::string& exp, std::string& got) {
  std::string err;
  double want = number(a[1]);
  double tol = a.size() > 2 ? number(a[2]) : 0.01;
  exp = fmt(want);
  GameObject* go = s.object(a[0].text, err);
  if (!go) {
    got = err;
    return false;
  }
  double yaw = go->transform().eulerAngles().y;
  got = fmt(yaw);
  // Angles are compared around the circle. A yaw of 359.995 with 0 wanted gives d = 359.995, and
  // 360 - d = 0.005 passes; -90 against 270 gives a difference of 360, which fmod turns into 0.
  double d = std::fmod(std::fabs(yaw - want), 360.0);
  return std::min(d, 360.0 - d) <= tol;
}

bool skyHolds(A a, Session&, std::string& exp, std::string& got) {
  const TypeInfo* type;
  const FieldInfo* field;
  parseFieldName(a[0].text, type, field, false);
  Material* sky = RenderSettings::skybox();
  got = sky ? "sky " + quote(sky->name) : "no sky";
  Component* owner = nullptr;
  if (!field->isStatic)
    if (auto e = findInstance(*type, nullptr, owner); !e.empty()) {
      exp = a[0].text;
      got = e;
      return false;
    }
  // A negative refCount leaves want null, which ends as a failure with the "no material" text.
  Object* want = field->refCount(owner) >= 0 ? field->refAt(owner, 0) : nullptr;
  auto* m = dynamic_cast<Material*>(want);
  exp = m ? "sky " + quote(m->name) : a[0].text + " (which refers to no material)";
  // The same object is required, so two materials with equal names do not match. The test of m
  // keeps a field with no material from matching a scene with no sky.
  return m && m == sky;
}

}  // namespace

// The add helper puts "expect " before each kind, and leaves run empty and check set, which is how
// expectation() tells these entries from actions. The parse step is optional, as the forms are
// enough for nearly all kinds.
void addExpectations(std::vector<Command>& t) {
  const When live = When::AfterLaunch, any = When::AnyTime;
  auto add = [&](const char* kind, When when, std::vector<std::string> forms, const char* usage, Check check,
                 std::function<std::string(A)> parse = {}) {
    t.push_back({std::string("expect ") + kind, when, std::move(forms), std::string("expect ") + kind + " " + usage,
                 std::move(parse), {}, std::move(check)});
  };
  add("scene", live, {"I"}, "N", [](A a, Session&, std::string& exp, std::string& got) {
    exp = a[0].text;
    got = std::to_string(SceneManager::activeBuildIndex());
    return SceneManager::activeBuildIndex() == integer(a[0]);
  });
  add("active", live, {"S B"}, "SEL true|false", [](A a, Session& s, std::string& exp, std::string& got) {
    std::string err;
    GameObject* go = s.object(a[0].text, err);
    if (!go) {
      exp = a[1].text;
      got = err;
      return false;
    }
    return compareBool(go->activeInHierarchy(), a[1], exp, got);
  });
  add("text", live, {"S T"}, "SEL \"TEXT\"", onComponent<Text>("Text", [](Text& c, A a, std::string& exp, std::string& got) {
    exp = quote(a[1].text);
    got = quote(c.text);
    return c.text == a[1].text;
  }));
  add("fill", live, {"S N"}, "SEL X", onComponent<Image>("Image", [](Image& c, A a, std::string& exp, std::string& got) {
    return compareNum(c.fillAmount, a[1], exp, got);
  }));
  add("slider", live, {"S N"}, "SEL X", onComponent<Slider>("Slider", [](Slider& c, A a, std::string& exp, std::string& got) {
    return compareNum(c.value(), a[1], exp, got);
  }));
  add("interactable", live, {"S B"}, "SEL true|false",
      onComponent<Selectable>("Button or Slider", [](Selectable& c, A a, std::string& exp, std::string& got) {
        return compareBool(c.interactable, a[1], exp, got);
      }));
  add("enabled", live, {"S B"}, "SEL true|false", [](A a, Session& s, std::string& exp, std::string& got) {
    std::string err;
    // The search takes a test instead of a type, since several unrelated kinds have the flag.
    // Because only components that pass it come back, enabledOf(c) can be dereferenced below.
    Component* c = s.component(a[0].text, [](const Component* c) { return enabledOf(c).has_value(); },
                               "component with an enabled flag", err);
    if (!c) {
      exp = a[1].text;
      got = err;
      return false;
    }
    return compareBool(*enabledOf(c), a[1], exp, got);
  });
  // The V item accepts any token, so the parse step asks the field itself whether the value fits,
  // and a mistake shows when the file is checked.
  add("value", any, {"F V"}, "Class.field VALUE", valueHolds, [](A a) {
    const TypeInfo* type;
    const FieldInfo* field;
    parseFieldName(a[0].text, type, field, true);
    Value v;
    return fieldValue(*field, a[1], v);
  });
  add("store", any, {"K absent", "K N"}, "KEY VALUE | expect store KEY absent", storeHolds);
  add("log", any, {"T"}, "\"TEXT\"", [](A a, Session& s, std::string& exp, std::string& got) {
    exp = "a log line " + quote(a[0].text);
    // The sample is filled in whether or not the check holds; it has no part in the result.
    got = logSample(s, a[0].text);
    return logMatches(s, a[0].text, false) > 0;
  });
  add("log~", any, {"T"}, "\"TEXT\"", [](A a, Session& s, std::string& exp, std::string& got) {
    exp = "a log line containing " + quote(a[0].text);
    got = logSample(s, a[0].text);
    return logMatches(s, a[0].text, true) > 0;
  });
  add("nolog", any, {"T"}, "\"TEXT\"", [](A a, Session& s, std::string& exp, std::string& got) {
    exp = "no log line " + quote(a[0].text);
    int64_t n = logMatches(s, a[0].text, false);
    got = std::to_string(n) + (n == 1 ? " such line" : " such lines");
    return n == 0;
  });
  // Counts whole-line matches only, as nolog does; a count of 0 asks for the same thing as nolog.
  add("logcount", any, {"T I"}, "\"TEXT\" N", [](A a, Session& s, std::string& exp, std::string& got) {
    exp = a[1].text;
    int64_t n = logMatches(s, a[0].text, false);
    got = std::to_string(n);
    return n == integer(a[1]);
  });
  add("timescale", live, {"N"}, "X", [](A a, Session&, std::string& exp, std::string& got) {
    return compareNum(Time::timeScale(), a[0], exp, got);
  });
  add("position", live, {"S N N N N?"}, "SEL X Y Z [TOL]", positionHolds);
  add("yaw", live, {"S N N?"}, "SEL DEG [TOL]", yawHolds);
  add("light", live, {"S N"}, "SEL X", onComponent<Light>("Light", [](Light& c, A a, std::string& exp, std::string& got) {
    return compareNum(c.intensity, a[1], exp, got);
  }));
  add("sky", live, {"R"}, "Class.field", skyHolds);
  add("animator", live, {"S K B"}, "SEL PARAM true|false",
      onComponent<Animator>("Animator", [](Animator& c, A a, std::string& exp, std::string& got) {
        return compareBool(c.GetBool(a[1].text), a[2], exp, got);
      }));
  add("opened", live, {"T"}, "\"ADDRESS\"", [](A a, Session&, std::string& exp, std::string& got) {
    auto& last = Device::get().lastOpened();
    exp = quote(a[0].text);
    got = last ? quote(*last) : "no address opened";
    // last is empty until something has been opened, so it is tested before it is dereferenced,
    // and "no address opened" never equals the wanted text.
    return last && *last == a[0].text;
  });
  add("quitrequested", live, {""}, "", [](A, Session&, std::string& exp, std::string& got) {
    exp = "a quit request";
    got = Engine::get().quitRequested() ? "a quit request" : "no quit request";
    return Engine::get().quitRequested();
  });
  add("playing", live, {"S B"}, "SEL true|false",
      onComponent<AudioSource>("AudioSource", [](AudioSource& c, A a, std::string& exp, std::string& got) {
        return compareBool(c.isPlaying(), a[1], exp, got);
      }));
}

}  // namespace scn
