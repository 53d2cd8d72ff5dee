/*
 * Holds the scene's global storage and the routines that reset it, blank screen columns and write
 * the state into a report. The scalar list in the header is expanded here three times, to define,
 * to zero and to dump, so an entry added there reaches all three places. The picture is taken from
 * the embedded asset at start and again on each reset, because the set-up alters it in place.
 */
#include "SceneMemory.h"

#include <algorithm>
#include <string>

#include "assets/EmbeddedAssets.h"
#include "pc/Services.h"

namespace scene {

namespace {
// A global's name as a dump's member: LensX -> "lensX".
std::string DumpName(std::string_view name) {
  std::string member(name);
  // Shifts the first letter by the distance between the cases, so the name must be non-empty and
  // start with a capital.
  member[0] = static_cast<char>(member[0] - 'A' + 'a');
  return member;
}

std::array<std::uint8_t, PictureSize> FreshPicture() {
  std::array<std::uint8_t, PictureSize> picture{};
  // The smaller size bounds the copy: a shorter asset leaves zeros at the end, a longer one is cut
  // at 64,778 bytes.
  std::copy_n(assets::ScenePictureFile.begin(), std::min(PictureSize, assets::ScenePictureFile.size()),
              picture.begin());
  return picture;
}
}  // namespace

std::array<std::uint8_t, PictureSize> ScenePicture = FreshPicture();
// A view into the array's own storage, which a reset refills in place, so it stays valid.
const std::span<std::uint8_t, PicturePixelCount> PicturePixels{ScenePicture.data() + PicturePixelsOffset,
                                                               PicturePixelCount};
std::array<std::uint8_t, WorkWidth * WorkHeight> WorkBuffer{};
std::array<std::array<std::uint8_t, LensSize>, LensSize> LensScratch{};
std::array<DotPosition, DotCount> DotPositions{};
std::array<DotDirection, DotCount> DotDirections{};

#define SCENE_DEFINE_SCALAR(type, name) type name = 0;
SCENE_SCALARS(SCENE_DEFINE_SCALAR)
#undef SCENE_DEFINE_SCALAR

void ClearScreenColumns(int first) {
  static const std::array<std::uint8_t, PictureWidth> Blank{};
  // For first = 296 this is 24 zero bytes; first must lie in 0..320, or the length would outgrow
  // the blank row.
  const std::span<const std::uint8_t> row(Blank.data(), static_cast<std::size_t>(PictureWidth - first));
  for (int y = 0; y < PictureHeight; ++y) pc::MoveToMemory(ScreenSegment, ScreenOffset(first, y), row);
}

void ClearSceneGlobals() {
  ScenePicture = FreshPicture();
  WorkBuffer.fill(0);
  LensScratch = {};
  DotPositions = {};
  DotDirections = {};
#define SCENE_RESET_SCALAR(type, name) name = 0;
  SCENE_SCALARS(SCENE_RESET_SCALAR)
#undef SCENE_RESET_SCALAR
}

void DescribeScene(pc::StateReport& report) {
  report.BeginObject("scene");
#define SCENE_DUMP_SCALAR(type, name) report.Field(DumpName(#name), name);
  SCENE_SCALARS(SCENE_DUMP_SCALAR)
#undef SCENE_DUMP_SCALAR
  report.BeginList("dots");
  for (std::size_t n = 0; n < DotPositions.size(); ++n) {
    report.BeginItem();
    report.Field("x", DotPositions[n].x);
    report.Field("y", DotPositions[n].y);
    report.Field("xRising", DotDirections[n].xRising);
    report.Field("yRising", DotDirections[n].yRising);
    report.EndObject();
  }
  report.EndList();
  report.EndObject();
}

}  // namespace scene
