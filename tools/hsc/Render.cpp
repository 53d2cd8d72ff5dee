#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "Commands.h"
#include "Resampler.h"
#include "SongRun.h"
#include "host/Captures.h"
#include "pc/Opl2Voices.h"

namespace hsc_tool {

namespace {

std::int16_t Clipped(double value) {
  return static_cast<std::int16_t>(std::clamp<double>(value, INT16_MIN, INT16_MAX));
}

// One WAV at the output rate, fed at the chip's.
struct RateWav {
  RateWav(const std::filesystem::path& path, int rate) : resampler(ChipRate, rate), wav(path, rate) {}

  // The chip-rate samples resampled into `resampled`, not written yet.
  void Resample(std::span<const std::int16_t> stereo) {
    chipRate.assign(stereo.begin(), stereo.end());
    resampled.clear();
    resampler.Convert(chipRate, resampled);
  }
  void Write(std::span<const double> samples) {
    rounded.resize(samples.size());
    std::transform(samples.begin(), samples.end(), rounded.begin(), [](double value) { return Clipped(std::round(value)); });
    wav.Append(rounded);
  }

  Resampler resampler;
  host::WavWriter wav;
  std::vector<double> chipRate, resampled;
  std::vector<std::int16_t> rounded;
};

// One WAV per voice. Each voice is rounded so that the voices of a sample, added up in order,
// round to what their exact sum rounds to: the stems add up to the mix.
class Stems {
 public:
  Stems(const std::filesystem::path& folder, int rate) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int voice = 0; voice < pc::VoiceCount; ++voice) {
      files[voice].emplace(folder / (std::string(pc::VoiceName(voice)) + ".wav"), rate);
    }
  }

  // The chip's writes so far, and its output up to `sample`.
  void Follow(std::span<const pc::OplWrite> writes, std::int64_t sample) {
    for (const pc::OplWrite& write : writes) {
      voices.Render(static_cast<int>(write.sample - voices.SamplesRendered()), chipRate);
      voices.Take(write);
    }
    voices.Render(static_cast<int>(sample - voices.SamplesRendered()), chipRate);
    for (int voice = 0; voice < pc::VoiceCount; ++voice) {
      files[voice]->Resample(chipRate[voice]);
      chipRate[voice].clear();
    }
    WriteRounded();
  }

  void Close() {
    for (auto& file : files) {
      file->resampled.clear();
      file->resampler.Flush(file->resampled);
    }
    WriteRounded();
    for (auto& file : files) file->wav.Close();
  }

 private:
  void WriteRounded() {
    std::size_t count = files[0]->resampled.size();
    for (std::size_t i = 0; i < count; ++i) {
      double sum = 0;
      double roundedBefore = 0;
      for (auto& file : files) {
        sum += file->resampled[i];
        double roundedSum = std::round(sum);
        file->resampled[i] = roundedSum - roundedBefore;
        roundedBefore = roundedSum;
      }
    }
    for (auto& file : files) file->Write(file->resampled);
  }

  pc::Opl2Voices voices;
  std::array<std::vector<std::int16_t>, pc::VoiceCount> chipRate;
  std::array<std::optional<RateWav>, pc::VoiceCount> files;
};

}  // namespace

int Render(pc::Machine& machine, Module module, const Arguments& arguments) {
  std::int64_t end = EndSample(module, arguments.length, arguments.file);
  RateWav mix(arguments.out, arguments.rate);
  std::optional<Stems> stems;
  if (!arguments.stems.empty()) {
    stems.emplace(arguments.stems, arguments.rate);
    machine.Chip().EnableLog(true);
  }
  machine.SetAudioSink([&](std::span<const std::int16_t> stereo) {
    mix.Resample(stereo);
    mix.Write(mix.resampled);
    if (stems) stems->Follow(machine.Chip().TakeLog(), machine.Chip().SamplesRendered());
  });
  PlayUntil(machine, module, end);
  machine.SetAudioSink({});
  mix.resampled.clear();
  mix.resampler.Flush(mix.resampled);
  mix.Write(mix.resampled);
  mix.wav.Close();
  if (stems) stems->Close();
  return 0;
}

}  // namespace hsc_tool
