/*
 * Types one instruction at a time into a text widget. StartTypingInstruction checks the index
 * against the game manager's list and starts TypeTextArray, which adds one UTF-16 unit per delay.
 * The widget's own UTF-8 text carries the state between letters: each step decodes it, appends a
 * unit and encodes it again. Callers reach the typewriter through the static reference, which is
 * set in Awake.
 */
#include "JobInstructions.h"

#include <string>

#include "GameManager.h"

#include "platform/core/Debug.h"

Ref<JobInstructions> JobInstructions::_jobInstructions;

void JobInstructions::Register(TypeBuilder<JobInstructions>& t) {
  t.field("textComponent", &JobInstructions::textComponent);
  t.field("delay", &JobInstructions::delay);
  t.field("pauseBetweenStrings", &JobInstructions::pauseBetweenStrings);
  t.field("_letsGo", &JobInstructions::_letsGo);
  t.field("wordAudioClip", &JobInstructions::wordAudioClip);
  t.field("audioSource", &JobInstructions::audioSource);
  t.staticField("_jobInstructions", &JobInstructions::_jobInstructions);
  t.method("StartTypingInstruction", &JobInstructions::StartTypingInstruction);
}
static const TypeRegistration<JobInstructions> reg("JobInstructions");

namespace {
// Widget texts are UTF-8. A character unit typed alone may be half of a surrogate pair;
// it is kept in the three-byte form until its other half arrives and joins it. Both
// conversions write into `out`, keeping its room.
void toUnits(const std::string& s, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 (110xxxxx) means 2 and 0xE2 (1110xxxx)
    // means 3. A stray continuation byte such as 0x80 fits none of them and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
      // A sequence cut short or broken sets the length to 0, so just its lead byte is consumed and
      // decoding resumes at the next byte.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { len = 0; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (len == 0) { out.push_back(u'\uFFFD'); ++i; continue; }  // not UTF-8: one replacement per byte
    i += len;
    // Above 0xFFFF a character needs two units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

void appendCodePoint(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void fromUnits(const std::u16string& u, std::string& out) {
  out.clear();
  for (size_t i = 0; i < u.size(); ++i) {
    const char16_t c = u[i];
    // A high half followed by its low half becomes one four-byte character. A lone half is encoded
    // by itself, and toUnits reads it back unchanged.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      appendCodePoint(out, 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else {
      appendCodePoint(out, c);
    }
  }
}
}  // namespace

void JobInstructions::Awake() { _jobInstructions = this; }

void JobInstructions::StartTypingInstruction(int index) {
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  // Without a game manager the count is 0, so any index is refused.
  const int count = gm ? static_cast<int>(gm->_checkPointInstructions.size()) : 0;
  if (index < 0 || index >= count) {
    Debug::LogError("Index is out of range.");
    return;
  }
  StartCoroutine(TypeTextArray(index));
}

Routine JobInstructions::TypeTextArray(int index) {
  std::u16string units, shown;
  toUnits(GameManager::_INSTGAMEMANGER->_checkPointInstructions[index], units);
  if (textComponent) {  // room for the whole text at once: a letter typed allocates nothing
    textComponent->text.clear();
    // One unit takes at most three UTF-8 bytes and a surrogate pair takes four, so three per unit
    // is enough.
    textComponent->text.reserve(3 * units.size());
    shown.reserve(units.size());
  }
  for (char16_t unit : units) {
    if (textComponent) {
      toUnits(textComponent->text, shown);
      shown.push_back(unit);
      fromUnits(shown, textComponent->text);
    }
    PlayLetterAudio();
    co_await WaitForSeconds{delay};
  }
  if (_letsGo) _letsGo->gameObject().SetActive(true);
  co_await WaitForSeconds{pauseBetweenStrings};
}

void JobInstructions::PlayLetterAudio() {
  if (audioSource && wordAudioClip) {
    audioSource->PlayOneShot(wordAudioClip.get());
  } else {
    Debug::LogWarning("AudioSource or AudioClip is missing.");
  }
}
