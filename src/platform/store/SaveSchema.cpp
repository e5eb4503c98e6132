/*
 * Passes typed keys to PlayerPrefs and tells their watchers. A set stores the value first, then
 * runs the hooks filed under the key's full name. Each hook reads the key again, so it gets the
 * new value even inside an open Batch.
 */
#include "platform/store/SaveSchema.h"

#include <map>

#include "platform/store/PlayerPrefs.h"

namespace {

std::map<std::string, HookList<>, std::less<>>& watchers() {
  static std::map<std::string, HookList<>, std::less<>> lists;
  return lists;
}

template <class T>
T read(const std::string& name, T fallback) {
  if constexpr (std::is_same_v<T, int>) return PlayerPrefs::GetInt(name, fallback);
  else return PlayerPrefs::GetFloat(name, fallback);
}

template <class T>
void write(const std::string& name, T value) {
  if constexpr (std::is_same_v<T, int>) PlayerPrefs::SetInt(name, value);
  else PlayerPrefs::SetFloat(name, value);
  Save::written(name);
}

}  // namespace

template <class T>
T SaveKey<T>::get() const {
  return read<T>(name_, fallback_);
}
template <class T>
void SaveKey<T>::set(T value) const {
  write<T>(name_, value);
}
template <class T>
bool SaveKey<T>::stored() const {
  // Ignores the kind: with a float stored under an int key this is true, yet get() gives the
  // fallback.
  return PlayerPrefs::HasKey(name_);
}
template <class T>
Hook SaveKey<T>::watch(std::function<void(T)> fn) const {
  // The closure copies the key but not the characters of its name, which must outlive the hook.
  return watchers()[name_].add([key = *this, fn = std::move(fn)] { fn(key.get()); });
}

template <class T>
T SaveKeyFamily<T>::get(std::string_view part) const {
  return read<T>(name(part), fallback_);
}
template <class T>
void SaveKeyFamily<T>::set(std::string_view part, T value) const {
  write<T>(name(part), value);
}
template <class T>
bool SaveKeyFamily<T>::stored(std::string_view part) const {
  return PlayerPrefs::HasKey(name(part));
}

// The template bodies are visible only here, so a type not listed, such as SaveKeyFamily<float>,
// fails to link.
template class SaveKey<int>;
template class SaveKey<float>;
template class SaveKeyFamily<int>;

namespace Save {

void written(const std::string& name) {
  auto& lists = watchers();
  // Looked up with find, since [] would add an empty list for every unwatched name.
  if (auto it = lists.find(name); it != lists.end()) it->second.run();
}

void storeOpened() {
  for (auto& [name, list] : watchers()) list.run();
}

}  // namespace Save
