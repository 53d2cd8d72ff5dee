#pragma once

#include <vector>

#include "ColourHistogram.h"

namespace picture {

// Lloyd's refinement: `rounds` times, every colour goes to its nearest centre and each
// free centre moves to the weighted mean of its colours. Fixed centres compete for
// colours but never move; a free centre that wins no colour stays where it is.
void RefineByKMeans(const std::vector<WeightedColour>& colours, const std::vector<DacColour>& fixedCentres,
                    std::vector<DacColour>& freeCentres, int rounds);

}  // namespace picture
