/*
 * Converts interleaved stereo doubles between two rates through one libswresample context. A null
 * context stands for equal rates: Convert then copies and Flush adds nothing. Otherwise both go
 * through Run, which appends to the caller's vector, and Flush belongs after the last Convert.
 */
#include "Resampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <stdexcept>

namespace hsc_tool {

Resampler::Resampler(int fromRate, int toRate) {
  if (fromRate == toRate) return;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&context, &stereo, AV_SAMPLE_FMT_DBL, toRate, &stereo, AV_SAMPLE_FMT_DBL, fromRate, 0,
                          nullptr) < 0 ||
      swr_init(context) < 0) {
    // A constructor that throws gets no destructor call, so the context is freed here.
    swr_free(&context);
    throw std::runtime_error("cannot resample to " + std::to_string(toRate) + " Hz");
  }
}

Resampler::~Resampler() { swr_free(&context); }

void Resampler::Convert(std::span<const double> in, std::vector<double>& out) {
  if (context == nullptr) {
    out.insert(out.end(), in.begin(), in.end());
    return;
  }
  // A frame is a left and a right value: 960 doubles are 480 frames.
  Run(in.data(), static_cast<int>(in.size() / 2), out);
}

void Resampler::Flush(std::vector<double>& out) {
  if (context != nullptr) Run(nullptr, 0, out);
}

void Resampler::Run(const double* in, int frames, std::vector<double>& out) {
  // An upper bound that counts samples still held from earlier calls; the vector grows by it and
  // is trimmed afterwards to what was made.
  int room = swr_get_out_samples(context, frames);
  if (room <= 0) return;
  std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(room) * 2);
  auto* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
  const auto* source = reinterpret_cast<const std::uint8_t*>(in);
  // Null input makes swr_convert drain what it holds.
  int made = swr_convert(context, &target, room, in != nullptr ? &source : nullptr, frames);
  if (made < 0) throw std::runtime_error("resampling failed");
  out.resize(start + static_cast<std::size_t>(made) * 2);
}

}  // namespace hsc_tool
