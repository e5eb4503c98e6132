#pragma once
// What the window shows when the game cannot start (the store cannot be opened, a scene is
// refused): a heading and the reason, over a dark screen, until the player closes it.
#include <string>

struct ImDrawList;
class UiFonts;

void drawErrorScreen(ImDrawList& dl, const UiFonts& fonts, int width, int height, const std::string& reason);
