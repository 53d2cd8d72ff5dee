#include "ReferenceScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testing_support {

namespace {

// How much of destination pixel x (of `to`) source pixel i (of `from`) covers, as a fraction.
double Overlap(int i, int x, int from, int to) {
  double start = std::max(static_cast<double>(x) * from, static_cast<double>(i) * to);
  double end = std::min(static_cast<double>(x + 1) * from, static_cast<double>(i + 1) * to);
  return std::max(0.0, end - start) / from;
}

}  // namespace

host::RgbaImage AreaScaled(const host::RgbaImage& image, int width, int height) {
  host::RgbaImage scaled;
  scaled.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    int top = y * image.height / height;
    for (int x = 0; x < width; ++x) {
      int left = x * image.width / width;
      for (int channel = 0; channel < 4; ++channel) {
        double sum = 0;
        // Enlarging, a destination pixel covers at most two source pixels each way.
        for (int j = top; j <= std::min(top + 1, image.height - 1); ++j) {
          for (int i = left; i <= std::min(left + 1, image.width - 1); ++i) {
            sum += Overlap(i, x, image.width, width) * Overlap(j, y, image.height, height) * image.Pixel(i, j)[channel];
          }
        }
        scaled.Pixel(x, y)[channel] = static_cast<std::uint8_t>(std::lround(sum));
      }
    }
  }
  return scaled;
}

int LargestDifference(const host::RgbaImage& a, const host::RgbaImage& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
    largest = std::max(largest, std::abs(a.rgba[i] - b.rgba[i]));
  }
  return a.rgba.size() == b.rgba.size() ? largest : 256;
}

}  // namespace testing_support
