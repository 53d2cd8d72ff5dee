/*
 * Builds the palette and pixels of the scene picture from a full-colour raster. The histogram
 * feeds the median cut, whose centres k-means then refines beside the fixed ones. Only when the
 * palette is complete are the pixels mapped to it.
 */
#include "Quantiser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ColourHistogram.h"
#include "DotColours.h"
#include "KMeans.h"
#include "MedianCut.h"
#include "PixelMapper.h"
#include "SceneLayout.h"

namespace picture {

namespace {

constexpr int KMeansRounds = 12;
// Index 0 is black and 1..DotCount belong to the dots, so with 50 dots the picture's own colours
// start at 51.
constexpr int FirstFreeIndex = DotCount + 1;

void BlankTopRows(RgbImage& image) {
  std::fill_n(image.bytes.begin(), static_cast<std::size_t>(BlackTopRows) * image.width * 3, 0);
}

// Clamping comes before the narrowing cast, so a centre slightly outside the range cannot wrap.
std::uint8_t RoundLevel(float level) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, long{BrightestLevel}));
}

}  // namespace

IndexedPicture QuantisePicture(RgbImage image) {
  if (image.width != PictureWidth || image.height != PictureHeight) {
    throw std::invalid_argument("the scene picture must be 320x200");
  }
  // Blanking must come first, so that the lost rows influence neither the brightness scale nor the
  // histogram.
  BlankTopRows(image);
  const float dacScale = DacScale(image);
  const std::vector<WeightedColour> colours = CountColours(image, dacScale);

  // Black and the dots' colours are fixed; the cycled colour keeps its dot colour as an
  // entry but takes no pixels.
  IndexedPicture picture;
  std::vector<DacColour> fixedCentres = {DacColour{}};
  for (int dot = 1; dot <= DotCount; ++dot) {
    picture.palette[dot] = DotColour(dot);
    if (dot != scene::CycledColour) fixedCentres.push_back(ToDacColour(picture.palette[dot]));
  }

  std::vector<DacColour> freeCentres = SplitByMedianCut(colours, PaletteSize - FirstFreeIndex);
  RefineByKMeans(colours, fixedCentres, freeCentres, KMeansRounds);
  // The cut may return fewer centres than there are free entries, so the loop follows the actual
  // count.
  for (std::size_t i = 0; i < freeCentres.size(); ++i) {
    picture.palette[FirstFreeIndex + i] = {RoundLevel(freeCentres[i].red), RoundLevel(freeCentres[i].green),
                                           RoundLevel(freeCentres[i].blue)};
  }

  picture.pixels = MapPixels(image, dacScale, picture.palette);
  return picture;
}

}  // namespace picture
