#include "FireBaseInit.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Debug.h"

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void FireBaseInit::Start() {
  AnalyticsService& service = AnalyticsService::get();
  Debug::Log(service.serviceName());
  // The continuation may run after this scene has gone; it then only logs.
  service.checkAndFixDependenciesAsync([shown = txt](const DependencyTask& task) { OnDependenciesChecked(shown, task); });
}

void FireBaseInit::OnDependenciesChecked(const Ref<Text>& txt, const DependencyTask& task) {
  AnalyticsService& service = AnalyticsService::get();
  const std::string name = service.serviceName();
  service.defaultInstance();
  service.crashReporter().setReportUncaughtExceptionsAsFatal(true);
  Debug::Log(name + "=>1" + boolText(task.isFaulted) + name + "=>2" + boolText(task.isCanceled));
  // Only a fault or a cancellation counts as failure; the dependency status is not examined.
  if (task.isFaulted || task.isCanceled) {
    if (txt) txt->text = "Failed";
    Debug::LogError(name + " initialization failed: " + task.exception);
  } else {
    if (txt) txt->text = "Succeeded";
    Debug::Log(name + " initialization succeeded.");  // a success is no error
  }
}

void FireBaseInit::Register(TypeBuilder<FireBaseInit>& t) {
  t.field("txt", &FireBaseInit::txt);
}
static const TypeRegistration<FireBaseInit> reg("FireBaseInit");
