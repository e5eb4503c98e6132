#pragma once
// A line near the top of the window for a few seconds after the session recorder said
// something (F9: where it saved the recording).
struct ImDrawList;
struct ImFont;

void drawRecordNotice(ImDrawList& dl, ImFont& font, int width, int height);
