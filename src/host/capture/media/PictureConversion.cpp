/*
 * Turns RGBA or palette pictures into an encoder's YUV 4:2:0 or 32-bit RGB frames. Convert sends
 * the whole picture through the swscale context made at construction. ConvertGraphics lists pairs
 * of colour numbers, has ConvertPairs put just those through swscale as a small strip, and lets
 * FillYuv or FillRgb spread the results over the frame. The order of the pairs is a contract
 * between ConvertGraphics and the fill methods. Column tables and strip stay allocated between
 * calls and are shared state.
 */
#include "PictureConversion.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace host {

namespace {

constexpr int Colours = 256;
// The strip holds as many pairs a row as there are colours; each of its rows twice, for a row
// of chroma.
constexpr int PairsPerRow = Colours;

// swscale's fast paths: its bit-exact mode costs a third of an mp4 capture's time, and here it
// gave the same bytes. The repacking into FFV1's pixel order is exact either way.
SwsContext* ColourContext(AVPixelFormat format, Size size) {
  SwsContext* context = sws_getContext(size.width, size.height, AV_PIX_FMT_RGBA, size.width, size.height, format,
                                       SWS_POINT, nullptr, nullptr, nullptr);
  // Only YUV needs a matrix and a range: the source is full range (1), the output limited (0).
  // Contrast and saturation are 16.16 fixed point, so 1 << 16 is 1.0 and changes nothing.
  if (context != nullptr && format == AV_PIX_FMT_YUV420P) {
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(context, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
  return context;
}

std::runtime_error NoConversion(AVPixelFormat format) {
  // Null for a format libavutil does not know, and a null pointer must not be appended to a
  // string.
  const char* name = av_get_pix_fmt_name(format);
  return std::runtime_error(std::string("no colour conversion to ") + (name != nullptr ? name : "that format"));
}

}  // namespace

PictureConversion::PictureConversion(AVPixelFormat pixelFormat, Size pictureSize)
    : format(pixelFormat), size(pictureSize) {
  // A format not listed leaves the context null, so the next line throws while nothing is owned
  // yet; the destructor does not run for a constructor that throws.
  if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_0RGB32) colours = ColourContext(format, size);
  if (colours == nullptr) throw NoConversion(format);
}

PictureConversion::~PictureConversion() {
  sws_freeContext(colours);
  // The strip's context and frame stay null until ConvertGraphics is first called; both calls
  // accept that.
  sws_freeContext(pairColours);
  av_frame_free(&stripFrame);
}

void PictureConversion::Convert(const RgbaImage& picture, AVFrame& frame) {
  const std::uint8_t* source[1] = {picture.rgba.data()};
  const int sourcePitch[1] = {picture.width * 4};
  sws_scale(colours, source, sourcePitch, 0, picture.height, frame.data, frame.linesize);
}

// With 1600 columns for 320, across is 5: chroma sample 2 covers picture columns 4 and 5, which
// are screen columns 0 and 1, so it straddles. That happens at every second boundary, 160 times a
// row. RGB has no chroma and leaves both lists empty.
void PictureConversion::PrepareColumns(int screenWidth) {
  int across = size.width / screenWidth;
  columns = {};
  for (int x = 0; x < size.width; ++x) columns.screen.push_back(x / across);
  if (format != AV_PIX_FMT_YUV420P) return;
  for (int sample = 0; sample < size.width / 2; ++sample) {
    columns.chroma.push_back(columns.screen[2 * sample]);
    if (columns.screen[2 * sample] != columns.screen[2 * sample + 1]) columns.straddles.push_back(sample);
  }
}

void PictureConversion::ConvertGraphics(const IndexedImage& screen, AVFrame& frame) {
  // The tables are rebuilt only for a new screen width, recognised by the last column's number.
  // The size test comes first because back() needs a filled table.
  if (static_cast<int>(columns.screen.size()) != size.width || columns.screen.back() != screen.width - 1) {
    PrepareColumns(screen.width);
  }
  pairs.clear();
  // Pair n below 256 is colour n twice, so the fill methods can look a colour up by its own
  // number.
  for (int colour = 0; colour < Colours; ++colour) pairs.insert(pairs.end(), 2, static_cast<std::uint8_t>(colour));
  for (int y = 0; y < screen.height; ++y) {
    const std::uint8_t* row = &screen.indices[static_cast<std::size_t>(y) * screen.width];
    for (int sample : columns.straddles) {
      pairs.push_back(row[columns.screen[2 * sample]]);
      pairs.push_back(row[columns.screen[2 * sample + 1]]);
    }
  }
  ConvertPairs(screen);
  if (format == AV_PIX_FMT_YUV420P) {
    FillYuv(screen, frame);
  } else {
    FillRgb(screen, frame);
  }
}

void PictureConversion::ConvertPairs(const IndexedImage& screen) {
  int pairCount = static_cast<int>(pairs.size() / 2);
  // Rounded up to whole rows of pairs. For 320 x 200 in YUV, 256 + 160 * 200 = 32256 pairs make
  // 126 rows, a strip of 512 x 252; in RGB the 256 pairs make 512 x 2.
  Size stripSize{2 * PairsPerRow, 2 * ((pairCount + PairsPerRow - 1) / PairsPerRow)};
  if (strip.width != stripSize.width || strip.height != stripSize.height) {
    sws_freeContext(pairColours);
    av_frame_free(&stripFrame);
    strip.Resize(stripSize.width, stripSize.height);
    pairColours = ColourContext(format, stripSize);
    stripFrame = av_frame_alloc();
    if (pairColours == nullptr || stripFrame == nullptr) throw NoConversion(format);
    // av_frame_get_buffer works out the planes from these three fields, so they come first.
    stripFrame->format = format;
    stripFrame->width = stripSize.width;
    stripFrame->height = stripSize.height;
    if (av_frame_get_buffer(stripFrame, 0) < 0) throw NoConversion(format);
  }
  for (int pair = 0; pair < pairCount; ++pair) {
    for (int half = 0; half < 2; ++half) {
      const std::uint8_t* colour = &screen.palette[static_cast<std::size_t>(pairs[2 * pair + half]) * 3];
      int x = 2 * (pair % PairsPerRow) + half;
      int y = 2 * (pair / PairsPerRow);
      // A chroma sample covers two rows as well as two columns; equal rows make it depend on the
      // pair alone.
      for (std::uint8_t* pixel : {strip.Pixel(x, y), strip.Pixel(x, y + 1)}) {
        std::copy_n(colour, 3, pixel);
        pixel[3] = 0xFF;
      }
    }
  }
  const std::uint8_t* source[1] = {strip.rgba.data()};
  const int sourcePitch[1] = {strip.width * 4};
  sws_scale(pairColours, source, sourcePitch, 0, strip.height, stripFrame->data, stripFrame->linesize);
}

// Pair n of the strip is pixels 2n and 2n + 1 and chroma sample n, counted along its rows of
// pairs: the first row is each colour with itself, then come the straddles, row after row of
// the screen.
void PictureConversion::FillYuv(const IndexedImage& screen, AVFrame& frame) const {
  const std::uint8_t* lumas = stripFrame->data[0];
  const std::uint8_t* blues = stripFrame->data[1];
  const std::uint8_t* reds = stripFrame->data[2];
  int across = size.width / screen.width;
  int down = size.height / screen.height;
  std::size_t straddlesPerRow = columns.straddles.size();
  for (int y = 0; y < screen.height; ++y) {
    const std::uint8_t* row = &screen.indices[static_cast<std::size_t>(y) * screen.width];
    std::uint8_t* luma = frame.data[0] + static_cast<std::ptrdiff_t>(y) * down * frame.linesize[0];
    // Luma belongs to a single pixel, so the left pixel of the colour's own pair, at 2n in the
    // strip's first row, serves wherever the colour appears.
    for (int x = 0; x < screen.width; ++x) std::fill_n(luma + x * across, across, lumas[2 * row[x]]);
    for (int copy = 1; copy < down; ++copy) std::memcpy(luma + copy * frame.linesize[0], luma, size.width);

    // An even down keeps each chroma row within one screen row: at 6, screen row 1 starts at
    // chroma row 3 and fills three.
    std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(y) * down / 2;
    std::uint8_t* blue = frame.data[1] + chromaRow * frame.linesize[1];
    std::uint8_t* red = frame.data[2] + chromaRow * frame.linesize[2];
    // Every sample first gets the colour of its left pixel; the straddling ones are then
    // overwritten below, so this order matters.
    for (std::size_t sample = 0; sample < columns.chroma.size(); ++sample) {
      std::uint8_t colour = row[columns.chroma[sample]];
      blue[sample] = blues[colour];
      red[sample] = reds[colour];
    }
    // Finds this row's first straddle again. With 160 a row, screen row 1 starts at pair 416,
    // which is strip row 1, column 160.
    std::size_t pair = Colours + y * straddlesPerRow;
    for (int sample : columns.straddles) {
      std::ptrdiff_t stripRow = static_cast<std::ptrdiff_t>(pair / PairsPerRow);
      std::size_t stripColumn = pair % PairsPerRow;
      blue[sample] = blues[stripRow * stripFrame->linesize[1] + stripColumn];
      red[sample] = reds[stripRow * stripFrame->linesize[2] + stripColumn];
      ++pair;
    }
    // Copied last, once the straddles are in place, or the copies would lack them.
    for (int copy = 1; copy < down / 2; ++copy) {
      std::memcpy(blue + copy * frame.linesize[1], blue, columns.chroma.size());
      std::memcpy(red + copy * frame.linesize[2], red, columns.chroma.size());
    }
  }
}

void PictureConversion::FillRgb(const IndexedImage& screen, AVFrame& frame) const {
  // Whole 32-bit pixels are copied, so the channel order swscale wrote is kept without being known
  // here.
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(stripFrame->data[0]);
  int across = size.width / screen.width;
  int down = size.height / screen.height;
  for (int y = 0; y < screen.height; ++y) {
    const std::uint8_t* row = &screen.indices[static_cast<std::size_t>(y) * screen.width];
    std::uint8_t* line = frame.data[0] + static_cast<std::ptrdiff_t>(y) * down * frame.linesize[0];
    auto* out = reinterpret_cast<std::uint32_t*>(line);
    for (int x = 0; x < screen.width; ++x) std::fill_n(out + x * across, across, pixels[2 * row[x]]);
    for (int copy = 1; copy < down; ++copy) std::memcpy(line + copy * frame.linesize[0], line, size.width * 4u);
  }
}

}  // namespace host
