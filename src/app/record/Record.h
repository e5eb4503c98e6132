#pragma once
// What the window tells the session recorder about input it feeds the game outside the
// engine's Input (keys, touches and the mouse reach the recorder from Input itself; drive
// and walk input is read before each frame). Each call does nothing when no session is
// being recorded. Call press and slide before the widget acts: its listeners may hide it.
#include <string>

class Button;
class Component;
class Slider;

namespace record {
void press(const Button& button);
void slide(const Slider& slider, float value);
void focus(bool focused);
void pause(bool paused);
// An operation the window calls on a script (just before): record::call(*camera, "SwitchMode").
// It replays as "call Class.Method", which finds the class's single live instance.
void call(const Component& on, const std::string& method);
void closeAd();
void answerConsent(bool accepted);
// The last thing the recorder said (F9: where it saved), for a notice on screen; empty
// once it is older than `seconds` of real time.
std::string notice(double seconds);
}  // namespace record
