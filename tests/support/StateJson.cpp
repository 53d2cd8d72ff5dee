/*
 * Parses a JSON dump and rethrows parser errors as std::runtime_error, so that the path leads the
 * message.
 */
#include "support/StateJson.h"

#include <stdexcept>

#include "support/Files.h"

namespace testing_support {

nlohmann::json ReadState(const std::filesystem::path& path) {
  try {
    return nlohmann::json::parse(ReadFile(path));
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

}  // namespace testing_support
