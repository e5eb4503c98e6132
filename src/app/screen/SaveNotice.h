#pragma once
#include <string>
// A strip at the top of the window while the save store has something to tell the player
// (progress that cannot be saved, a damaged save set aside); it goes once the store is well.
struct ImDrawList;
class UiFonts;

void drawSaveNotice(ImDrawList& dl, const UiFonts& fonts, int width, int height);
// Where the saves live outside the store (the browser's storage under it): why they could
// not be written there, in the store's words ("" when they are). Shown like the store's.
void setStorageNotice(const std::string& text);
// The notice shown now: the store's own, else the storage's; "" for none.
std::string saveNotice();
