/*
 * Keeps waiting keys in a ring of words inside the BIOS data area, with no state of its own. Push
 * writes at the tail and Pop advances the head, so equal offsets mean empty. Reset sets both
 * offsets and must come before the first Push.
 */
#include "Keyboard.h"

#include "BiosDataArea.h"

namespace pc::keyboard {

namespace {
constexpr std::uint16_t HeadOffset = BiosDataArea::KeyboardHeadOffset;
constexpr std::uint16_t TailOffset = BiosDataArea::KeyboardTailOffset;
constexpr std::uint16_t BufferStart = BiosDataArea::KeyboardBufferStart;
constexpr std::uint16_t BufferEnd = BiosDataArea::KeyboardBufferEnd;

// Steps one two-byte word; BufferEnd lies just past the last slot, so reaching it wraps.
std::uint16_t Next(std::uint16_t offset) {
  offset = static_cast<std::uint16_t>(offset + 2);
  return offset >= BufferEnd ? BufferStart : offset;
}
}  // namespace

void Reset(BiosDataArea& data) {
  data.SetWord(HeadOffset, BufferStart);
  data.SetWord(TailOffset, BufferStart);
  data.SetWord(BiosDataArea::KeyboardBufferStartOffset, BufferStart);
  data.SetWord(BiosDataArea::KeyboardBufferEndOffset, BufferEnd);
}

bool Push(BiosDataArea& data, KeyStroke key) {
  std::uint16_t tail = data.Word(TailOffset);
  std::uint16_t next = Next(tail);
  // Filling the last free slot would make tail equal head, which reads as empty.
  if (next == data.Word(HeadOffset)) return false;
  data.SetWord(tail, key.Word());
  data.SetWord(TailOffset, next);
  return true;
}

bool Peek(const BiosDataArea& data, KeyStroke& key) {
  std::uint16_t head = data.Word(HeadOffset);
  if (head == data.Word(TailOffset)) return false;
  std::uint16_t word = data.Word(head);
  // The word 0x1E61 gives scan 0x1E and ASCII 0x61.
  key = {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
  return true;
}

bool Pop(BiosDataArea& data, KeyStroke& key) {
  // When empty, key and head stay unchanged.
  if (!Peek(data, key)) return false;
  data.SetWord(HeadOffset, Next(data.Word(HeadOffset)));
  return true;
}

// Copies without moving the head, so the keys stay waiting.
std::vector<std::uint16_t> Contents(const BiosDataArea& data) {
  std::vector<std::uint16_t> words;
  // Bounded by the buffer's size, whatever a program poked into the head and tail words.
  for (std::uint16_t at = data.Word(HeadOffset); at != data.Word(TailOffset) && words.size() < 16; at = Next(at)) {
    words.push_back(data.Word(at));
  }
  return words;
}

}  // namespace pc::keyboard
