// make-icon PICTURE.rix ICON.png SIDE: the program's icon, cut from the scene picture.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IconPicture.h"
#include "host/capture/Png.h"

// Returns 2 for a wrong number of arguments and 1 for an exception, whose message goes to stderr.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make-icon PICTURE.rix ICON.png SIDE\n", stderr);
    return 2;
  }
  try {
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::vector<std::uint8_t> rix{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    // Throws when the text does not start with a number or the number does not fit an int; the
    // handler below reports it.
    int side = std::stoi(argv[3]);
    // Checked before the picture is decoded and saved, so a refused size writes no icon.
    if (side < 16 || side > 1024) throw std::runtime_error("SIDE is 16 to 1024 pixels");
    host::SavePng(argv[2], icon::MakeIcon(icon::DecodeScenePicture(rix), side));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-icon: %s\n", error.what());
    return 1;
  }
}
