#pragma once
// Types the current level's job instruction onto the instruction panel, one 16-bit
// character unit at a time with a short sound each, then reveals the go button.
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

class JobInstructions : public Behaviour {
 public:
  static void Register(TypeBuilder<JobInstructions>& t);
  // The typewriter callers use; the latest one to wake up.
  static Ref<JobInstructions> _jobInstructions;

  Ref<Text> textComponent;
  float delay = 0.05f;               // seconds between two characters
  float pauseBetweenStrings = 1.0f;  // final wait after the last character
  Ref<Button> _letsGo;
  Ref<AudioClip> wordAudioClip;
  Ref<AudioSource> audioSource;

  void Awake() override;
  // Types instruction `index` of the level-play controller's list.
  void StartTypingInstruction(int index);

 private:
  Routine TypeTextArray(int index);
  void PlayLetterAudio();
};
