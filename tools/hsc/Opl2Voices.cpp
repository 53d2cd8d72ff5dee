#include "Opl2Voices.h"

extern "C" {
#include <adplug/nukedopl.h>
}

#include <future>

#include "pc/Time.h"

namespace pc {

namespace {

// Which of a channel's outputs a voice hears. In rhythm mode channel 7 sounds the hi-hat from its
// first operator and the snare from its second, channel 8 the tom and the cymbal.
enum class Operators { Both, First, Second };

struct Voice {
  const char* name;
  int channel;
  bool rhythm;  // sounds in rhythm mode only; otherwise outside it only, for channels 7..9
  Operators operators;
};

constexpr Voice Voices[VoiceCount] = {
    {"channel-1", 0, false, Operators::Both}, {"channel-2", 1, false, Operators::Both},
    {"channel-3", 2, false, Operators::Both}, {"channel-4", 3, false, Operators::Both},
    {"channel-5", 4, false, Operators::Both}, {"channel-6", 5, false, Operators::Both},
    {"channel-7", 6, false, Operators::Both}, {"channel-8", 7, false, Operators::Both},
    {"channel-9", 8, false, Operators::Both}, {"bass-drum", 6, true, Operators::Both},
    {"hi-hat", 7, true, Operators::First},    {"snare", 7, true, Operators::Second},
    {"tom", 8, true, Operators::First},       {"cymbal", 8, true, Operators::Second},
};

constexpr int FirstRhythmChannel = 6;
constexpr int CoreChannels = 18;
constexpr Bit16u PendingWrite = 0x200;  // marks a buffered write the core has not run yet

}  // namespace

// The same core and the same calls as Opl2Chip's, so that each voice's core runs in step with it.
struct Opl2Voices::Core {
  explicit Core(const Voice& heard) : voice(heard) { OPL3_Reset(&chip, OplSampleRate); }

  // The core sums each channel's outputs through these pointers, and sets them anew whenever a
  // write changes a channel's connection or the rhythm mode; so they are set before every sample
  // that follows a write.
  void Silence() {
    bool rhythmOn = chip.rhy & 0x20;
    bool sounds = voice.rhythm ? rhythmOn : !(rhythmOn && voice.channel >= FirstRhythmChannel);
    for (int index = 0; index < CoreChannels; ++index) {
      opl3_channel& channel = chip.channel[index];
      bool heard = sounds && index == voice.channel;
      for (Bit16s*& out : channel.out) {
        bool kept = heard && (voice.operators == Operators::Both ||
                              out == &channel.slots[voice.operators == Operators::First ? 0 : 1]->out);
        if (!kept) out = &chip.zeromod;
      }
    }
  }

  bool WritesPending() const { return chip.writebuf[chip.writebuf_cur].reg & PendingWrite; }

  void Render(std::span<const OplWrite> writes, std::int64_t endSample, std::vector<std::int16_t>& out) {
    for (const OplWrite& write : writes) {
      RenderFrames(write.sample - samplesRendered, out);
      if (write.reset) {
        OPL3_Reset(&chip, OplSampleRate);
      } else {
        OPL3_WriteRegBuffered(&chip, write.reg, write.value);
      }
      written = !write.reset;
    }
    RenderFrames(endSample - samplesRendered, out);
  }

  void RenderFrames(std::int64_t count, std::vector<std::int16_t>& out) {
    if (count <= 0) return;
    auto frames = static_cast<int>(count);
    samplesRendered += frames;
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(frames) * 2);
    std::int16_t* at = out.data() + start;
    if (!written) return;  // silent: the frames were added as zeros
    while (frames > 0) {
      Silence();
      int run = WritesPending() ? 1 : frames;
      OPL3_GenerateStream(&chip, at, static_cast<Bit32u>(run));
      at += run * 2;
      frames -= run;
    }
  }

  Voice voice;
  opl3_chip chip{};
  std::int64_t samplesRendered = 0;
  bool written = false;  // as the chip's: not stepped until its first write after a reset
};

const char* VoiceName(int voice) { return Voices[voice].name; }

Opl2Voices::Opl2Voices() {
  for (int voice = 0; voice < VoiceCount; ++voice) cores[voice] = std::make_unique<Core>(Voices[voice]);
}

Opl2Voices::~Opl2Voices() = default;

void Opl2Voices::Render(std::span<const OplWrite> writes, std::int64_t endSample, Buffers& voices) {
  // The cores share nothing, so they run side by side.
  std::array<std::future<void>, VoiceCount> running;
  for (int voice = 1; voice < VoiceCount; ++voice) {
    running[voice] =
        std::async(std::launch::async, [&, voice] { cores[voice]->Render(writes, endSample, voices[voice]); });
  }
  cores[0]->Render(writes, endSample, voices[0]);
  for (int voice = 1; voice < VoiceCount; ++voice) running[voice].get();
}

}  // namespace pc
