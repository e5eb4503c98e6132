/*
 * Turns two arrays of scene data into level rules and hand-overs, and answers lookups on them.
 * Both loads go through loadList, which runs a lambda for each entry; the lambda chains its checks
 * with first and reads the keys through an Entry. An empty string means success throughout, and
 * other text is the error, which gains the key and the entry's index on its way out.
 */
#include "LevelTable.h"

#include <set>

namespace {

const std::pair<const char*, LevelRule::Start> kStarts[] = {
    {"startingPoint", LevelRule::Start::StartingPoint},
    {"walking", LevelRule::Start::Walking},
    {"asPlaced", LevelRule::Start::AsPlaced},
};

// Reads an entry's keys: every one named must be there, and no other.
class Entry {
 public:
  Entry(const Data& d, LoadContext& ctx) : d_(d), ctx_(ctx) {}
  template <class T>
  std::string get(const char* key, T& out) {
    // Noted before the lookup, because unknownKey later reports each key that was not asked for.
    keys_.insert(key);
    const Data* v = d_.find(key);
    if (!v) return std::string("missing \"") + key + "\"";
    std::string e = FieldCodec<T>::load(out, *v, ctx_);
    return e.empty() ? e : std::string(key) + ": " + e;
  }
  std::string start(LevelRule::Start& out) {
    keys_.insert("start");
    const Data* v = d_.find("start");
    if (!v) return "missing \"start\"";
    if (v->isString())
      for (auto& [name, s] : kStarts)
        if (v->asString() == name) {
          out = s;
          return "";
        }
    return "start: expected \"startingPoint\", \"walking\" or \"asPlaced\", got " +
           (v->isString() ? "\"" + v->asString() + "\"" : v->kindName());
  }
  // Has to run after the reads: a key not yet asked for would be reported as unknown.
  std::string unknownKey() const {
    for (auto& [k, v] : d_.object())
      if (!keys_.count(k)) return "unknown key \"" + k + "\"";
    return "";
  }

 private:
  const Data& d_;
  LoadContext& ctx_;
  std::set<std::string> keys_;
};

// Loads every entry of an array with `one`, refusing the whole list at the first bad one.
template <class E, class One>
std::string loadList(std::vector<E>& f, const Data& d, One one) {
  if (!d.isArray()) return codec_detail::expected("an array", d);
  // Entries are filled in a temporary list, so a bad one leaves the target as it was. A failure in
  // the third entry reads, for example, [2]: missing "yaw".
  std::vector<E> tmp(d.array().size());
  for (size_t i = 0; i < tmp.size(); ++i) {
    const Data& item = d.array()[i];
    std::string e = item.isObject() ? one(tmp[i], item, static_cast<int>(i)) : codec_detail::expected("an object", item);
    if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
  }
  f = std::move(tmp);
  return "";
}

// Runs the steps in order and stops at the first error. They are passed as lambdas so that a check
// runs only after the step before it has filled the value it looks at.
template <class... Steps>
std::string first(Steps&&... steps) {
  std::string e;
  ((e.empty() ? (void)(e = steps()) : (void)0), ...);
  return e;
}

}  // namespace

const LevelRule* LevelTable::level(int n) const {
  // Index and level number agree because the load refuses a list in any other order.
  return n >= 0 && n < static_cast<int>(levels.size()) ? &levels[n] : nullptr;
}

const HandOver* LevelTable::handOver(const std::string& script) const {
  for (const HandOver& h : handOvers)
    if (h.script == script) return &h;
  return nullptr;
}

std::string FieldCodec<std::vector<LevelRule>>::load(std::vector<LevelRule>& f, const Data& d, LoadContext& ctx) {
  return loadList(f, d, [&ctx](LevelRule& r, const Data& item, int index) {
    Entry in(item, ctx);
    return first([&] { return in.get("level", r.level); },
                 [&] {
                   // Levels listed as 0, 1, 3 fail at index 2 with "level 3 where level 2
                   // belongs".
                   return r.level == index ? std::string()
                                           : "level " + std::to_string(r.level) + " where level " +
                                                 std::to_string(index) + " belongs (every level from 0, in order)";
                 },
                 [&] { return in.start(r.start); }, [&] { return in.get("showsTruck", r.showsTruck); },
                 [&] { return in.get("payout", r.payout); },
                 [&] { return r.payout >= 0 ? std::string() : "payout: " + std::to_string(r.payout) + " is below 0"; },
                 [&] { return in.unknownKey(); });
  });
}

std::string FieldCodec<std::vector<HandOver>>::load(std::vector<HandOver>& f, const Data& d, LoadContext& ctx) {
  // Declared outside the lambda so that it spans all entries; the lookup in handOver returns the
  // first match, and a second entry of that name could never be reached.
  std::set<std::string> seen;
  return loadList(f, d, [&](HandOver& h, const Data& item, int) {
    Entry in(item, ctx);
    return first([&] { return in.get("script", h.script); },
                 [&] { return seen.insert(h.script).second ? std::string() : "a second hand-over for " + h.script; },
                 [&] { return in.get("yaw", h.yaw); }, [&] { return in.get("position", h.position); },
                 [&] { return in.unknownKey(); });
  });
}
