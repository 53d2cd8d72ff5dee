/*
 * Reduces weighted colours to at most `count` means by cutting the box with the largest error
 * again and again. The boxes are adjoining ranges of one array, so a cut sorts within its own
 * range and leaves the others valid. SplitByMedianCut owns that array as a copy, picks the box,
 * has CutBox divide it, and returns the means once no more cuts are needed or possible.
 */
#include "MedianCut.h"

#include <algorithm>
#include <array>

namespace picture {

namespace {

// Component weights of ColourDistance, so boxes are judged in the same measure.
constexpr std::array<float, 3> ComponentWeights = {2, 4, 3};

float Component(const DacColour& colour, int axis) {
  return axis == 0 ? colour.red : axis == 1 ? colour.green : colour.blue;
}

struct Box {
  std::size_t first = 0;
  std::size_t last = 0;  // one past the end
  DacColour mean;
  std::array<float, 3> spread{};  // weighted sum of squared deviations per component
  float error = 0;
};

// The range must hold some weight, since the mean divides by it. Greens 10 and 20 of weight 1 each
// have mean 15 and a green spread of 4 * (25 + 25) = 200.
Box MeasureBox(const std::vector<WeightedColour>& colours, std::size_t first, std::size_t last) {
  Box box;
  box.first = first;
  box.last = last;
  float weight = 0;
  std::array<float, 3> sum{};
  for (std::size_t i = first; i < last; ++i) {
    weight += colours[i].weight;
    for (int axis = 0; axis < 3; ++axis) sum[axis] += colours[i].weight * Component(colours[i].colour, axis);
  }
  box.mean = {sum[0] / weight, sum[1] / weight, sum[2] / weight};
  for (std::size_t i = first; i < last; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const float deviation = Component(colours[i].colour, axis) - Component(box.mean, axis);
      box.spread[axis] += colours[i].weight * deviation * deviation * ComponentWeights[axis];
    }
  }
  box.error = box.spread[0] + box.spread[1] + box.spread[2];
  return box;
}

// Cuts the box in two at the weighted median of its widest component; both halves keep
// at least one colour.
std::array<Box, 2> CutBox(std::vector<WeightedColour>& colours, const Box& box) {
  // On equal spreads the first component wins: red, then green, then blue.
  const int axis = static_cast<int>(std::max_element(box.spread.begin(), box.spread.end()) - box.spread.begin());
  std::sort(colours.begin() + box.first, colours.begin() + box.last,
            [axis](const WeightedColour& a, const WeightedColour& b) {
              const float left = Component(a.colour, axis);
              const float right = Component(b.colour, axis);
              // The key settles ties, so the order, and with it the cut, does not depend on how
              // std::sort treats equal elements.
              return left != right ? left < right : a.sourceKey < b.sourceKey;
            });
  float total = 0;
  for (std::size_t i = box.first; i < box.last; ++i) total += colours[i].weight;
  float running = 0;
  std::size_t cut = box.first + 1;
  // Stops short of the last colour so that the second half is not empty. Weights 1, 1, 6 never
  // reach half of 8 before that, so the cut falls after the second colour and the heavy one stands
  // alone.
  for (std::size_t i = box.first; i + 1 < box.last; ++i) {
    running += colours[i].weight;
    cut = i + 1;
    if (running * 2 >= total) break;
  }
  return {MeasureBox(colours, box.first, cut), MeasureBox(colours, cut, box.last)};
}

}  // namespace

std::vector<DacColour> SplitByMedianCut(std::vector<WeightedColour> colours, int count) {
  if (colours.empty() || count <= 0) return {};
  std::vector<Box> boxes = {MeasureBox(colours, 0, colours.size())};
  while (static_cast<int>(boxes.size()) < count) {
    auto worst = boxes.end();
    for (auto box = boxes.begin(); box != boxes.end(); ++box) {
      // A box of one colour cannot be cut, and one without error would gain nothing. Equal errors
      // go to the earlier box.
      if (box->last - box->first > 1 && box->error > 0 && (worst == boxes.end() || box->error > worst->error)) {
        worst = box;
      }
    }
    // No box is worth cutting, so fewer than `count` colours come back.
    if (worst == boxes.end()) break;
    const std::array<Box, 2> halves = CutBox(colours, *worst);
    *worst = halves[0];
    // This may reallocate the vector and invalidate `worst`, so the first half has to be stored
    // before it.
    boxes.push_back(halves[1]);
  }
  std::vector<DacColour> means;
  for (const Box& box : boxes) means.push_back(box.mean);
  return means;
}

}  // namespace picture
