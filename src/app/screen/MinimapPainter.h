#pragma once
// Draws a Minimap's contents (laid out by the game's guidance) inside its widget's box.
#include "app/screen/WidgetPainter.h"

struct ImDrawList;
class Minimap;

void paintMinimap(ImDrawList& dl, const Minimap& map, WidgetPainter::Box box, float scale);
