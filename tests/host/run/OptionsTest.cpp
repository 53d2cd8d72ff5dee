// The command line as a person types it: both forms of a value, one value for each option that
// holds one, and the window's options kept to the window.
#include <gtest/gtest.h>

#include "host/run/Options.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

// --name=value means what --name value means.
TEST(Options, AValueMayFollowAnEqualsSign) {
  // Two lists, because --record, --scale and --renderer are refused beside --headless and so need
  // a command line of their own.
  const std::vector<std::vector<std::string>> spaced = {
      {"--headless", "--time-of-day", "10:00:00.00", "--cursor", "3,4", "--until", "5.5", "--at", "1:key=a", "--audio",
       "a.wav", "--video", "v.mkv", "--opl", "o.vgm"},
      {"--record", "r.txt", "--scale", "2", "--renderer", "software"},
  };
  for (const std::vector<std::string>& arguments : spaced) {
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      // An argument counts as an option with a value when the next one does not start with two
      // dashes. So --headless, followed by --time-of-day, is copied bare, while --cursor and 3,4
      // become --cursor=3,4. A value added to the lists must not start with two dashes itself.
      bool takesValue = i + 1 < arguments.size() && !arguments[i + 1].starts_with("--");
      joined.push_back(takesValue ? arguments[i] + "=" + arguments[i + 1] : arguments[i]);
      // Steps over the value, which is already part of the joined argument.
      if (takesValue) ++i;
    }
    SCOPED_TRACE(joined.back());
    host::ParsedOptions a = host::ParseOptions(arguments);
    host::ParsedOptions b = host::ParseOptions(joined);
    // Both forms must parse before the fields are compared; two failed parses could otherwise
    // agree on their defaults.
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(a.options.until, b.options.until);
    EXPECT_EQ(a.options.cursor, b.options.cursor);
    // Only the number of actions is compared, not what they hold.
    EXPECT_EQ(a.options.actions.size(), b.options.actions.size());
    EXPECT_EQ(a.options.audioFiles, b.options.audioFiles);
    EXPECT_EQ(a.options.videoFiles, b.options.videoFiles);
    EXPECT_EQ(a.options.oplFiles, b.options.oplFiles);
    EXPECT_EQ(a.options.record, b.options.record);
    EXPECT_EQ(a.options.scale, b.options.scale);
    EXPECT_EQ(a.options.renderer, b.options.renderer);
  }
  // The text has three equals signs: the first ends --at, the second ends shot, and the third
  // belongs to the file's name.
  host::ParsedOptions at = host::ParseOptions({"--at=2.5:shot=a=b.png"});
  ASSERT_EQ(at.error, "");
  EXPECT_EQ(at.options.actions.at(0).file, "a=b.png") << "only the first = parts the option from its value";
}

// Each is one line and exit code 2, before anything runs.
TEST(Options, AValueGivenTwiceOrAWindowOptionWithHeadlessIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The message quotes the later argument the way it was typed, with a space or an equals sign. An
  // option and its start: action set the same value, so they clash in either order, even when a
  // hundredth of a second apart. The window's options are refused whether --headless comes before
  // or after them, as the --verbose case shows.
  const Case cases[] = {
      {{"--headless", "--until", "5", "--until", "1"}, "--until 1: given twice with different values"},
      {{"--headless", "--time-of-day", "10:00:00.00", "--time-of-day=11:00:00.00"},
       "--time-of-day=11:00:00.00: the time of day is given twice with different values (--time-of-day, "
       "start:time-of-day=)"},
      {{"--headless", "--at", "start:time-of-day=10:00:00.00", "--time-of-day", "10:00:00.01"},
       "--time-of-day 10:00:00.01: the time of day is given twice with different values (--time-of-day, "
       "start:time-of-day=)"},
      {{"--headless", "--cursor", "1,2", "--at", "start:cursor=3,4"},
       "--at start:cursor=3,4: the start cursor is given twice with different values (--cursor, start:cursor=)"},
      {{"--scale", "2", "--scale", "3"}, "--scale 3: given twice with different values"},
      {{"--renderer", "gpu", "--renderer=software"}, "--renderer=software: given twice with different values"},
      {{"--record", "a.txt", "--record", "b.txt"}, "--record b.txt: given twice with different values"},
      {{"--headless", "--renderer", "gpu"}, "--renderer: is for the window, not --headless"},
      {{"--verbose", "--headless"}, "--verbose: is for the window, not --headless"},
      {{"--headless", "--scale=3"}, "--scale: is for the window, not --headless"},
      {{"--headless", "--fullscreen"}, "--fullscreen: is for the window, not --headless"},
      {{"--headless", "--record", "r.txt"}, "--record: is for the window, not --headless"},
      {{"--headless=yes"}, "--headless=yes: takes no value"},
      {{"--headless", "--until="}, "--until=: expected a time in seconds"},
      {{"--until"}, "--until: expected a time in seconds"},
      {{"-until=5"}, "-until=5: unknown option"},
      {{"--at", "1:key=ctrl-tab"}, "--at 1:key=ctrl-tab: the BIOS gives ctrl-tab no code, so a program never sees it"},
      {{"--at", "1:key=alt-delete"},
       "--at 1:key=alt-delete: the BIOS gives alt-delete no code, so a program never sees it"},
      {{"--at", "1:key=ctrl-nothing"}, "--at 1:key=ctrl-nothing: unknown key 'ctrl-nothing'"},
  };
  // One folder serves all the cases; it is checked after each run, so a file left by any of them
  // fails the test.
  testing_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string line = "nightferry: bad option " + c.error;
    // The parser is asked directly first, then the real program, which must print the same text
    // and a newline and nothing else.
    EXPECT_EQ(host::ParseOptions(c.arguments).error, line);
    // The cases without --headless need no display here, because the refusal comes before a window
    // would be opened.
    testing_support::ToolRun ran =
        testing_support::RunTool(testing_support::ProgramPath(), c.arguments, {.folder = folder.Path()});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.errors, line + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
}

// The same value again is one value: a record's start: lines beside the options it was made with.
TEST(Options, TheSameValueAgainIsTaken) {
  // Values are compared as parsed, not as text, so 5 and 5.0 agree. The start: action stands
  // before its option in one list and after it in another, and a repeated switch without a value
  // is accepted too.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--until", "5", "--until=5.0"},
                                             {"--at", "start:time-of-day=10:00:00.00", "--time-of-day", "10:00:00.00"},
                                             {"--cursor", "3,4", "--at", "start:cursor=3,4"},
                                             {"--scale", "2", "--scale", "2"},
                                             {"--headless", "--headless"}}) {
    EXPECT_EQ(host::ParseOptions(arguments).error, "") << arguments[0];
  }
}

}  // namespace
