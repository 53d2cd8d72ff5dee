#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// The page's address parameters read as the command line's words: `until=60` is `--until 60`,
// `at=` may come again and again, and `autostart` is the page's own (start without a click).
struct PageWords {
  std::vector<std::string> words;
  bool autostart = false;
  std::string error;  // one line naming the bad parameter, or empty
};

// `parameters` are the address's names and values, decoded, in their order.
PageWords CommandWordsFor(const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace host
