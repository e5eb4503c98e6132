#pragma once
// Starts the analytics service when its scene starts and shows whether that worked.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

struct DependencyTask;

class FireBaseInit : public Behaviour {
 public:
  static void Register(TypeBuilder<FireBaseInit>& t);
  Ref<Text> txt;  // shows "Succeeded" or "Failed"
  void Start() override;

 private:
  // The continuation of the dependency check, on the main thread.
  static void OnDependenciesChecked(const Ref<Text>& txt, const DependencyTask& task);
};
