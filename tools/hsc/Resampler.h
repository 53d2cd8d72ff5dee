#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct SwrContext;

namespace hsc_tool {

// Stereo samples from one rate to another, through libswresample, in doubles so that several
// streams resampled alike still add up to their resampled sum. At equal rates it passes the
// samples through untouched.
class Resampler {
 public:
  Resampler(int fromRate, int toRate);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Appends to `out` what `in` (left, right interleaved) gives at the new rate so far.
  void Convert(std::span<const double> in, std::vector<double>& out);
  // Appends what the filter still holds at the end of the stream.
  void Flush(std::vector<double>& out);

 private:
  void Run(const double* in, int frames, std::vector<double>& out);

  SwrContext* context = nullptr;
};

}  // namespace hsc_tool
