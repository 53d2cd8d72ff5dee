// make-song SCORE MODULE: compiles a score into an HSC-Tracker module.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Score.h"

// Exit status 2 means wrong usage or an unreadable score, 1 a malformed score or a failed write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-song SCORE MODULE\n";
    return 2;
  }
  // Binary mode here and on the output keeps every byte as it is, with no line-end translation.
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  std::stringstream text;
  text << input.rdbuf();
  try {
    std::vector<std::uint8_t> module = score::CompileScore(text.str());
    // Opened only after compiling succeeded, so a malformed score leaves an existing module
    // untouched.
    std::ofstream output(argv[2], std::ios::binary);
    output.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    if (!output) {
      std::cerr << "cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const score::ScoreError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
