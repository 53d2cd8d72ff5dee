/*
 * Runs an external converter and turns its standard output into a raster. The parent drains the
 * pipe to its end, reaps the child, checks its exit status and only then decodes the PNG. Every
 * failure is reported as an exception.
 */
#include "SvgRasteriser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "PngCodec.h"

namespace picture {

namespace {

std::vector<std::uint8_t> ReadAll(int descriptor) {
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got == 0) return data;
    if (got < 0) {
      // A signal may interrupt the read before data arrives; it is simply repeated.
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("reading rsvg-convert output: ") + std::strerror(errno));
    }
    data.insert(data.end(), chunk, chunk + got);
  }
}

}  // namespace

RgbImage RasteriseSvg(const std::string& svgPath, int width, int height) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot create a pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: stdout must be duplicated before the original
  // descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

  const std::string widthText = std::to_string(width);
  const std::string heightText = std::to_string(height);
  std::vector<std::string> arguments = {"rsvg-convert", "--format=png", "--width=" + widthText,
                                        "--height=" + heightText, svgPath};
  std::vector<char*> argv;
  // These pointers refer into the strings of arguments, which must not change until the spawn has
  // returned.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawnError = posix_spawnp(&child, "rsvg-convert", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go, or ReadAll would never see end of file.
  close(pipeEnds[1]);
  if (spawnError != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error(std::string("cannot run rsvg-convert (package librsvg2-bin): ") +
                             std::strerror(spawnError));
  }

  std::vector<std::uint8_t> png;
  try {
    // Reading comes before waiting because a child facing a full pipe would block and never exit.
    png = ReadAll(pipeEnds[0]);
  } catch (...) {
    // Closing the read end first keeps the child from blocking on further writes while it is
    // awaited.
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    throw;
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost the rsvg-convert process");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("rsvg-convert failed on " + svgPath);
  }

  RgbImage image = DecodePng(png);
  if (image.width != width || image.height != height) {
    throw std::runtime_error("rsvg-convert gave an image of the wrong size");
  }
  return image;
}

}  // namespace picture
