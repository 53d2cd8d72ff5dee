#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "Commands.h"
#include "Opl2Voices.h"
#include "Resampler.h"
#include "SongRun.h"
#include "host/capture/Wav.h"

namespace hsc_tool {

namespace {

std::int16_t Clipped(double value) {
  return static_cast<std::int16_t>(std::clamp<double>(value, INT16_MIN, INT16_MAX));
}

// One WAV at the output rate, fed at the chip's: resampled, then written once rounded.
class RateWav {
 public:
  RateWav(const std::filesystem::path& path, int rate) : resampler(ChipRate, rate), wav(path, rate) {}

  // The samples at the output rate, to be written.
  std::vector<double>& Resample(std::span<const std::int16_t> stereo) {
    chipRate.assign(stereo.begin(), stereo.end());
    resampled.clear();
    resampler.Convert(chipRate, resampled);
    return resampled;
  }
  // What the resampler still holds at the end.
  std::vector<double>& ResampleTheRest() {
    resampled.clear();
    resampler.Flush(resampled);
    return resampled;
  }
  void Write(std::span<const double> samples) {
    rounded.resize(samples.size());
    std::transform(samples.begin(), samples.end(), rounded.begin(),
                   [](double value) { return Clipped(std::round(value)); });
    wav.Append(rounded);
  }
  void Complete() { wav.Complete(); }
  void Close() { wav.Close(); }

 private:
  Resampler resampler;
  host::WavWriter wav;
  std::vector<double> chipRate, resampled;
  std::vector<std::int16_t> rounded;
};

// The stems' folder, made for the render if it is not there, but not its parents: a mistyped
// path should not grow a tree of folders. One the render made is removed again if it fails.
class StemFolder {
 public:
  explicit StemFolder(const std::filesystem::path& folder) : path(folder) {
    std::error_code error;
    made = std::filesystem::create_directory(path, error);
    if (error) throw BadArgument("cannot make the folder " + Quoted(path.string()) + ": " + error.message());
  }
  ~StemFolder() {
    std::error_code ignored;
    if (made) std::filesystem::remove(path, ignored);  // only while it is empty, after a failure
  }
  StemFolder(const StemFolder&) = delete;
  StemFolder& operator=(const StemFolder&) = delete;

  std::filesystem::path Stem(int voice) const { return path / (std::string(pc::VoiceName(voice)) + ".wav"); }

 private:
  std::filesystem::path path;
  bool made = false;
};

// One WAV per voice. Each voice is rounded so that the voices of a sample, added up in order,
// round to what their exact sum rounds to: the stems add up to the mix.
class Stems {
 public:
  Stems(const std::filesystem::path& folderPath, const std::string& mix, int rate) : folder(folderPath) {
    for (int voice = 0; voice < pc::VoiceCount; ++voice) {
      std::filesystem::path stem = folder.Stem(voice);
      if (mix != "-" && std::filesystem::weakly_canonical(mix) == std::filesystem::weakly_canonical(stem)) {
        throw BadArgument("--out " + Quoted(mix) + " is one of the stems");
      }
      RequireWritable(stem);
      files[voice].emplace(stem, rate);
    }
  }

  // The chip's writes so far, and its output up to `sample`.
  void Follow(std::span<const pc::OplWrite> writes, std::int64_t sample) {
    voices.Render(writes, sample, chipRate);
    std::array<std::vector<double>*, pc::VoiceCount> resampled;
    for (int voice = 0; voice < pc::VoiceCount; ++voice) {
      resampled[voice] = &files[voice]->Resample(chipRate[voice]);
      chipRate[voice].clear();
    }
    WriteRounded(resampled);
  }

  // The rest of the sound, and every stem whole under its temporary name.
  void Complete() {
    std::array<std::vector<double>*, pc::VoiceCount> resampled;
    for (int voice = 0; voice < pc::VoiceCount; ++voice) resampled[voice] = &files[voice]->ResampleTheRest();
    WriteRounded(resampled);
    for (auto& file : files) file->Complete();
  }
  void Close() {
    for (auto& file : files) file->Close();
  }

 private:
  void WriteRounded(const std::array<std::vector<double>*, pc::VoiceCount>& resampled) {
    for (std::size_t i = 0; i < resampled[0]->size(); ++i) {
      double sum = 0;
      double roundedBefore = 0;
      for (std::vector<double>* samples : resampled) {
        sum += (*samples)[i];
        double roundedSum = std::round(sum);
        (*samples)[i] = roundedSum - roundedBefore;
        roundedBefore = roundedSum;
      }
    }
    for (int voice = 0; voice < pc::VoiceCount; ++voice) files[voice]->Write(*resampled[voice]);
  }

  StemFolder folder;  // goes after the stems' temporary files
  pc::Opl2Voices voices;
  pc::Opl2Voices::Buffers chipRate;
  std::array<std::optional<RateWav>, pc::VoiceCount> files;
};

}  // namespace

int Render(pc::Machine& machine, ModuleBytes module, const Arguments& arguments) {
  std::int64_t end = EndSample(module, arguments.length, arguments.file);
  RequireWritable(arguments.out);
  RateWav mix(arguments.out, arguments.rate);
  std::optional<Stems> stems;
  if (!arguments.stems.empty()) {
    stems.emplace(arguments.stems, arguments.out, arguments.rate);
    machine.Chip().EnableLog(true);
  }
  machine.SetAudioSink([&](std::span<const std::int16_t> stereo) {
    mix.Write(mix.Resample(stereo));
    if (stems) stems->Follow(machine.Chip().TakeLog(), machine.Chip().SamplesRendered());
  });
  PlayUntil(machine, module, end);
  machine.SetAudioSink({});
  mix.Write(mix.ResampleTheRest());
  // The render's files take their names only once every one of them is whole: one that fails
  // leaves each earlier file as it was.
  mix.Complete();
  if (stems) stems->Complete();
  mix.Close();
  if (stems) stems->Close();
  return 0;
}

}  // namespace hsc_tool
