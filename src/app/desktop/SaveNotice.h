#pragma once
// A strip at the top of the window while the save store has something to tell the player
// (progress that cannot be saved, a damaged save set aside); it goes once the store is well.
struct ImDrawList;
struct ImFont;

void drawSaveNotice(ImDrawList& dl, ImFont& font, int width, int height);
