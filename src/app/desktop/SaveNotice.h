#pragma once
// A strip at the top of the window while the save store has something to tell the player
// (progress that cannot be saved, a damaged save set aside); it goes once the store is well.
struct ImDrawList;
class UiFonts;

void drawSaveNotice(ImDrawList& dl, const UiFonts& fonts, int width, int height);
