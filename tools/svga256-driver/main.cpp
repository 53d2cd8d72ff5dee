// make-svga256-driver: writes the SVGA256 driver image the kernel registers: its name and the
// one mode it offers, 320 x 200 pixels with 256 colours through BIOS mode 13h.
//
//   make-svga256-driver DRIVER.bgi

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bgi/ImageFormat.h"

namespace {

struct Mode {
  std::uint8_t biosMode;
  int width, height, colours;
};

// The name field has a fixed length; EncodeDriver fills what the name leaves over with zero bytes.
constexpr char DriverName[] = "SVGA256";
// The mode count and the records both come from this table, so a new row needs no other change in
// the encoder.
constexpr Mode Modes[] = {{0x13, 320, 200, 256}};

// Fields are appended strictly in image order, so moving a statement moves its field. The checksum
// comes last, when the image holds everything else.
std::vector<std::uint8_t> EncodeDriver() {
  using namespace bgi::format;
  std::vector<std::uint8_t> image(DriverSignature.begin(), DriverSignature.end());
  image.push_back(DriverFormatVersion);
  std::string name(DriverName);
  name.resize(DriverNameLength, '\0');
  image.insert(image.end(), name.begin(), name.end());
  image.push_back(static_cast<std::uint8_t>(std::size(Modes)));
  for (const Mode& mode : Modes) {
    image.push_back(mode.biosMode);
    // The sizes and the colour count go out as words because 320 and 256 do not fit a byte.
    AppendWord(image, mode.width);
    AppendWord(image, mode.height);
    AppendWord(image, mode.colours);
  }
  AppendChecksum(image);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 2) throw std::invalid_argument("usage: make-svga256-driver DRIVER.bgi");
    const std::vector<std::uint8_t> image = EncodeDriver();
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Flushing pushes buffered bytes out while a failure can still be reported; a file that did
    // not open fails here too.
    if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-svga256-driver: %s\n", error.what());
    return 1;
  }
}
