/*
 * Parses a command line into host options and turns a non-empty parser error into an exception, so
 * callers get the options alone; the headless variant puts its flag first.
 */
#include "support/GoodOptions.h"

#include <stdexcept>

namespace testing_support {

host::HostOptions GoodOptions(const std::vector<std::string>& arguments) {
  host::ParsedOptions parsed = host::ParseOptions(arguments);
  if (!parsed.error.empty()) throw std::runtime_error(parsed.error);
  return parsed.options;
}

host::HostOptions GoodHeadlessOptions(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--headless");
  return GoodOptions(arguments);
}

}  // namespace testing_support
