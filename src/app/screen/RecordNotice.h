#pragma once
// A line near the top of the window for a few seconds after the session recorder said
// something (F9: where it saved the recording).
struct ImDrawList;
class UiFonts;

void drawRecordNotice(ImDrawList& dl, const UiFonts& fonts, int width, int height);
