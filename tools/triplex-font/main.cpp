// make-triplex-font: turns the Hershey Roman Triplex stroke data into the kernel's Triplex
// stroked font image.
//
//   make-triplex-font ROWMANT.jhf FONT.bin

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "FontEncoder.h"
#include "HersheyGlyphs.h"
#include "TriplexLayout.h"

int main(int argc, char** argv) {
  try {
    if (argc != 3) throw std::invalid_argument("usage: make-triplex-font ROWMANT.jhf FONT.bin");
    const std::vector<std::uint8_t> image = EncodeFont(LayOutTriplex(ReadJhf(argv[1])));
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-triplex-font: %s\n", error.what());
    return 1;
  }
}
