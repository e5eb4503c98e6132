// The instruction typewriter on a small fixture: a controller holding the texts, a text
// widget, a go button and an audio source.
#include <gtest/gtest.h>

#include "GameManager.h"
#include "JobInstructions.h"
#include "support/ProcessFixture.h"

namespace {

class JobInstructionsTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // The controller sits on an inactive object: only its fields are needed here.
    GameObject* gmObject = GameObject::Create("GameManager");
    gmObject->SetActive(false);
    gm = gmObject->AddComponent<GameManager>();
    GameManager::_INSTGAMEMANGER = gm;

    GameObject* panel = GameObject::Create("Panel");
    text = GameObject::Create("Text", panel)->AddComponent<Text>();
    text->text = "old";
    goButton = GameObject::Create("LetsGo", panel)->AddComponent<Button>();
    goButton->gameObject().SetActive(false);
    source = panel->AddComponent<AudioSource>();
    clip = std::make_shared<AudioClip>();
    clip->length = 0.2f;
    typer = panel->AddComponent<JobInstructions>();
    typer->textComponent = text;
    typer->_letsGo = goButton;
    typer->audioSource = source;
    typer->wordAudioClip = clip.get();
  }
  static void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
  static int logCount(LogLevel level, const std::string& line) {
    int n = 0;
    for (const auto& e : Log::get().entries()) n += e.level == level && e.text == line;
    return n;
  }
  GameManager* gm = nullptr;
  Text* text = nullptr;
  Button* goButton = nullptr;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> clip;
  JobInstructions* typer = nullptr;
};

TEST_F(JobInstructionsTest, RegistersItselfWhenItWakes) {
  EXPECT_EQ(JobInstructions::_jobInstructions.get(), typer);
}

TEST_F(JobInstructionsTest, TypesOneCharacterPerDelayThenShowsTheButton) {
  gm->_checkPointInstructions = {"unused", "Go!"};
  typer->delay = 0.1f;
  typer->StartTypingInstruction(1);
  // Character k shows after (k - 1) x delay: the first at once.
  EXPECT_EQ(text->text, "G");
  EXPECT_EQ(source->playCount(), 1);
  const char* expected[] = {"Go", "Go!", "Go!"};
  for (const char* e : expected) {
    EXPECT_FALSE(goButton->gameObject().activeSelf());
    frames(1, 0.1);
    EXPECT_EQ(text->text, e);
  }
  // The button after n x delay = 0.3 s, then the final wait of pauseBetweenStrings.
  EXPECT_TRUE(goButton->gameObject().activeSelf());
  EXPECT_EQ(source->playCount(), 3);
  EXPECT_EQ(typer->runningRoutineCount(), 1);
  frames(10, 0.1);
  EXPECT_EQ(typer->runningRoutineCount(), 0);
  EXPECT_EQ(text->text, "Go!");  // nothing clears the text afterwards
}

TEST_F(JobInstructionsTest, IndexOutOfRangeLogsAnErrorAndTypesNothing) {
  gm->_checkPointInstructions = {"a", "b"};
  for (int index : {-1, 2}) {
    typer->StartTypingInstruction(index);
    frames(5, 0.1);
  }
  EXPECT_EQ(logCount(LogLevel::Error, "Index is out of range."), 2);
  EXPECT_EQ(text->text, "old");
  EXPECT_FALSE(goButton->gameObject().activeSelf());
  // Without a controller there is no list: every index is out of range.
  GameManager::_INSTGAMEMANGER = nullptr;
  typer->StartTypingInstruction(0);
  EXPECT_EQ(logCount(LogLevel::Error, "Index is out of range."), 3);
}

TEST_F(JobInstructionsTest, MissingClipOrSourceWarnsOncePerCharacterAndStillTypes) {
  for (bool dropClip : {true, false}) {
    SetUp();
    if (dropClip) typer->wordAudioClip = nullptr;
    else typer->audioSource = nullptr;
    gm->_checkPointInstructions = {"Twelve chars"};
    typer->StartTypingInstruction(0);
    frames(30, 0.05);
    EXPECT_EQ(logCount(LogLevel::Warning, "AudioSource or AudioClip is missing."), 12);
    EXPECT_EQ(text->text, "Twelve chars");
    EXPECT_EQ(source->playCount(), 0);
  }
}

TEST_F(JobInstructionsTest, EmptyTextClearsShowsTheButtonAtOnceAndEndsASecondLater) {
  gm->_checkPointInstructions = {""};
  typer->StartTypingInstruction(0);
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(goButton->gameObject().activeSelf());
  frames(9, 0.1);
  EXPECT_EQ(typer->runningRoutineCount(), 1);
  frames(1, 0.1);
  EXPECT_EQ(typer->runningRoutineCount(), 0);
}

TEST_F(JobInstructionsTest, TypesSixteenBitUnitsAndRejoinsSurrogatePairs) {
  // "é" is one unit, the lorry emoji two: three units, three sounds, three delays.
  const std::string lorry = "\xF0\x9F\x9A\x9A";
  gm->_checkPointInstructions = {"\xC3\xA9" + lorry};
  typer->delay = 0.1f;
  typer->StartTypingInstruction(0);
  EXPECT_EQ(text->text, "\xC3\xA9");
  frames(1, 0.1);  // half a pair, held in its three-byte form
  EXPECT_EQ(text->text, "\xC3\xA9\xED\xA0\xBD");
  frames(1, 0.1);
  EXPECT_EQ(text->text, "\xC3\xA9" + lorry);
  EXPECT_EQ(source->playCount(), 3);
  EXPECT_FALSE(goButton->gameObject().activeSelf());
  frames(1, 0.1);
  EXPECT_TRUE(goButton->gameObject().activeSelf());
}

TEST_F(JobInstructionsTest, LoweredTimeScaleSlowsTyping) {
  gm->_checkPointInstructions = {"ab"};
  Time::setTimeScale(0.5f);
  typer->delay = 0.1f;
  typer->StartTypingInstruction(0);
  frames(1, 0.1);
  EXPECT_EQ(text->text, "a");
  frames(1, 0.1);
  EXPECT_EQ(text->text, "ab");
}

TEST_F(JobInstructionsTest, TwoRunsClearOnceEachAndInterleave) {
  gm->_checkPointInstructions = {"ab", "xy"};
  typer->delay = 0.1f;
  typer->StartTypingInstruction(0);
  typer->StartTypingInstruction(1);
  EXPECT_EQ(text->text, "x");
  frames(1, 0.1);
  EXPECT_EQ(text->text, "xby");
}

}  // namespace
