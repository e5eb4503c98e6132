#pragma once
// An ImGui context for painting the interface without a window: a 1920x1080 display and the
// default font, gone with the object.
#include <imgui.h>

struct HeadlessImGui {
  HeadlessImGui() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1920, 1080};
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }
  ~HeadlessImGui() { ImGui::DestroyContext(); }
  HeadlessImGui(const HeadlessImGui&) = delete;
  HeadlessImGui& operator=(const HeadlessImGui&) = delete;
};
