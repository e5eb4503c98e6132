#pragma once
// Selectors name objects and components through the one field registry:
//   Class, Class.field, Class.field[i], Class#Name, tag:TAG, /Root/Child, S/N (child N).
#include <string>
#include <vector>

#include "app/ScenarioApi.h"
#include "platform/core/Data.h"

class GameObject;
class Component;
struct TypeInfo;
struct FieldInfo;
struct MethodInfo;

namespace scn {

struct Selector {
  enum class Kind { Instance, Field, Named, Tag, Path } kind = Kind::Instance;
  std::string text;  // as written
  const TypeInfo* type = nullptr;
  const FieldInfo* field = nullptr;
  std::string name;  // Named: object name; Tag: tag; Path: the path
  int index = -1;    // Class.field[i]
  std::vector<int> children;  // trailing /N steps
};

// What a selector designates: an object, and the component when it names one.
struct Target {
  GameObject* object = nullptr;
  Component* component = nullptr;
};

// Checks the form and the class and field names against the registry.
std::string parseSelector(const std::string& text, Selector& out);
// A scalar field "Class.field" (static or of the live instance), for set / expect value / preset.
std::string parseFieldName(const std::string& text, const TypeInfo*& type, const FieldInfo*& field, bool scalar);
std::string parseMethodName(const std::string& text, const TypeInfo*& type, const MethodInfo*& method);

std::string resolve(const Selector& s, Target& out);
// The value a token gives a scalar field of that type ("" or what is wrong).
std::string fieldValue(const FieldInfo& field, const ScenarioToken& tok, Value& out);
// The argument a token gives an operation ("" or what is wrong).
std::string methodArg(const MethodInfo& method, const ScenarioToken* tok, Value& out);
// The single instance of a class (optionally on an object of that name): the one active in
// the hierarchy, else the one live one.
std::string findInstance(const TypeInfo& type, const std::string* objectName, Component*& out);
// All live components of a class, in hierarchy order.
std::vector<Component*> liveInstances(const TypeInfo& type);

}  // namespace scn
