#include "MenuManager.h"

int MenuManager::LEVELSELECTION_NO = 0;
Ref<MenuManager> MenuManager::_INSTAMENU;
int MenuManager::selectedModeMirror = 0;
std::string MenuManager::skyboxPrefKeyMirror = "SkyboxIndex";

static const TypeRegistration<MenuManager> reg("MenuManager", [](auto& t) {
  t.staticField("LEVELSELECTION_NO", &MenuManager::LEVELSELECTION_NO);
  t.staticField("_INSTAMENU", &MenuManager::_INSTAMENU);
  t.staticField("selectedModeMirror", &MenuManager::selectedModeMirror);
  t.staticField("skyboxPrefKeyMirror", &MenuManager::skyboxPrefKeyMirror);
  t.field("_selectedMode", &MenuManager::_selectedMode);
  t.field("SkyboxPrefKey", &MenuManager::SkyboxPrefKey);
});
