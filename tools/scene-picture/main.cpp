// make-scene-picture: renders the ferry drawing and reduces it to the intro's
// 256-colour RIX3 scene picture, optionally with a preview of how the scene shows it.
//
//   make-scene-picture DRAWING.svg PICTURE.rix [--preview PREVIEW.png]

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "IndexedPicture.h"
#include "PngCodec.h"
#include "Quantiser.h"
#include "RixFile.h"
#include "ScenePreview.h"
#include "SvgRasteriser.h"

namespace {

// An empty previewPath means that no preview was requested.
struct Options {
  std::string drawingPath;
  std::string picturePath;
  std::string previewPath;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // The option may stand anywhere among the paths, and a repeated one replaces the earlier path.
    // As the last word, without a value, it falls through to the positional arguments.
    if (argument == "--preview" && i + 1 < argc) {
      options.previewPath = argv[++i];
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 2) {
    throw std::invalid_argument("usage: make-scene-picture DRAWING.svg PICTURE.rix [--preview PREVIEW.png]");
  }
  options.drawingPath = positional[0];
  options.picturePath = positional[1];
  return options;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing forces buffered data out, so late write errors show here. A failed open is caught
  // too, since the stream then stays in its failed state.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    using namespace picture;
    // The rasteriser is asked for exactly the size that QuantisePicture insists on.
    const IndexedPicture quantised = QuantisePicture(RasteriseSvg(options.drawingPath, PictureWidth, PictureHeight));
    // The picture is written before the preview is rendered, so a failing preview still leaves the
    // RIX file in place, though the exit code is 1.
    WriteFileBytes(options.picturePath, EncodeRix(quantised));
    if (!options.previewPath.empty()) WritePng(options.previewPath, RenderScenePreview(quantised));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-scene-picture: %s\n", error.what());
    return 1;
  }
}
