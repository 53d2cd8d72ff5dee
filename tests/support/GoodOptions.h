#pragma once
#include <string>
#include <vector>

#include "host/run/Options.h"

namespace testing_support {

// The options a command line gives, for a caller that knows they are good: a bad one throws
// std::runtime_error with the parser's line.
host::HostOptions GoodOptions(const std::vector<std::string>& arguments);
// The same after "--headless".
host::HostOptions GoodHeadlessOptions(std::vector<std::string> arguments);

}  // namespace testing_support
