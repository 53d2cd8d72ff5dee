#include "PageWords.h"

#include <algorithm>
#include <array>

#include "host/message/Quoted.h"

namespace host {

namespace {

// The command line's options that a page can be given: the run's start, its end, its inputs and
// its files. The window's and the headless run's own options have no meaning here.
constexpr std::array<std::string_view, 7> OptionNames{"time-of-day", "cursor", "until", "at",
                                                      "audio",       "record", "script"};
constexpr std::string_view AutostartName = "autostart";
// As the command line quotes a bad value.
constexpr std::size_t LongestQuotedValue = 60;

}  // namespace

PageWords CommandWordsFor(const std::vector<std::pair<std::string, std::string>>& parameters) {
  PageWords page;
  for (const auto& [name, value] : parameters) {
    if (name == AutostartName) {
      if (!value.empty()) {
        page.error =
            "nightferry: bad parameter autostart=" + Quoted(value, LongestQuotedValue) + ": autostart takes no value";
        return page;
      }
      page.autostart = true;
    } else if (std::find(OptionNames.begin(), OptionNames.end(), name) != OptionNames.end()) {
      page.words.push_back("--" + name);
      page.words.push_back(value);
    } else {
      page.error = "nightferry: bad parameter " + Quoted(name, LongestQuotedValue) +
                   ": the page takes time-of-day, cursor, until, at, audio, record, script and autostart";
      return page;
    }
  }
  return page;
}

}  // namespace host
