/*
 * Moves the free centres, in place, to the weighted means of the colours nearest to them. Each
 * round assigns all colours against the centres as they stood when it began and moves the centres
 * only afterwards, so no assignment sees a half-updated set. Fixed and free centres share one
 * numbering, fixed first, which RefineByKMeans uses to tell them apart.
 */
#include "KMeans.h"

#include <limits>

namespace picture {

namespace {

// Index of the nearest centre, fixed centres first (numbered 0..fixed-1), then free ones.
std::size_t NearestCentre(const DacColour& colour, const std::vector<DacColour>& fixedCentres,
                          const std::vector<DacColour>& freeCentres) {
  std::size_t nearest = 0;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < fixedCentres.size() + freeCentres.size(); ++i) {
    const DacColour& centre = i < fixedCentres.size() ? fixedCentres[i] : freeCentres[i - fixedCentres.size()];
    const float distance = ColourDistance(colour, centre);
    // Strictly less, so a tie goes to the lower number and a fixed centre beats a free one.
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace

void RefineByKMeans(const std::vector<WeightedColour>& colours, const std::vector<DacColour>& fixedCentres,
                    std::vector<DacColour>& freeCentres, int rounds) {
  struct Sum {
    // Doubles, to keep rounding small over many weighted additions.
    double red = 0, green = 0, blue = 0, weight = 0;
  };
  for (int round = 0; round < rounds; ++round) {
    std::vector<Sum> sums(freeCentres.size());
    for (const WeightedColour& colour : colours) {
      const std::size_t nearest = NearestCentre(colour.colour, fixedCentres, freeCentres);
      // A colour won by a fixed centre pulls on no free one this round.
      if (nearest < fixedCentres.size()) continue;
      Sum& sum = sums[nearest - fixedCentres.size()];
      sum.red += colour.weight * colour.colour.red;
      sum.green += colour.weight * colour.colour.green;
      sum.blue += colour.weight * colour.colour.blue;
      sum.weight += colour.weight;
    }
    for (std::size_t i = 0; i < freeCentres.size(); ++i) {
      // Dividing by a zero weight would turn the centre into NaN.
      if (sums[i].weight == 0) continue;
      // Red 10 with weight 3 and red 20 with weight 1 give 50 / 4 = 12.5.
      freeCentres[i] = {static_cast<float>(sums[i].red / sums[i].weight),
                        static_cast<float>(sums[i].green / sums[i].weight),
                        static_cast<float>(sums[i].blue / sums[i].weight)};
    }
  }
}

}  // namespace picture
