// A value quoted in an error line, whatever it holds: one line, nothing a terminal would obey.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "host/message/Quoted.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

TEST(Quoted, ControlCharactersAndBrokenUtf8ShowAsQuestionMarksAndTheCutKeepsCharactersWhole) {
  struct Case {
    std::string text;
    std::size_t longest;
    std::string shown;
  };
  const Case cases[] = {
      {"plain.wav", 60, "plain.wav"},
      {"a\nb\rc\td", 60, "a?b?c?d"},
      {std::string("a\0b", 3), 60, "a?b"},
      {"\x1b[2J\x1b]0;title\x07", 60, "?[2J?]0;title?"},
      {std::string("\x7f\xc2\x9b") + "31m", 60, "??31m"},  // DEL, and the C1 control CSI in UTF-8
      {"caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5", 60, "caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5"},
      {"\xff\xc3(\xe2\x99\xc0\x80\xed\xa0\x80", 60, "?\?(???????"},  // stray, cut short, overlong, surrogate
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9..."},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {std::string(300, 'x'), 200, std::string(197, 'x') + "..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::Quoted(c.text, c.longest), c.shown) << testing::PrintToString(c.text);
  }
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// From the outside: hostile bytes in a script line, in a capture's name and in the module tool's
// arguments each give one whole line, with no byte below a space in it but its end.
TEST(Quoted, EveryErrorLineOfBothProgramsStaysOneInertLine) {
  testing_support::TempFolder folder;
  std::ofstream(folder.Path() / "escape.txt") << "1:key=\x1b[2J\x1b]0;owned\x07\n";
  std::ofstream(folder.Path() / "nul.txt") << std::string("1:key=a\0b-and-the-rest\n", 23);
  const std::filesystem::path hsc = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
  struct Case {
    std::filesystem::path tool;
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {testing_support::ProgramPath(),
       {"--headless", "--script", "escape.txt"},
       "nightferry: escape.txt:1: unknown key '?[2J?]0;owned?'\n"},
      {testing_support::ProgramPath(),
       {"--headless", "--script", "nul.txt"},
       "nightferry: nul.txt:1: unknown key 'a?b-and-the-rest'\n"},
      {testing_support::ProgramPath(),
       {"--headless", "--audio", "no such\nfolder/\x1b[31mred.wav"},
       "nightferry: cannot write no such?folder/?[31mred.wav: No such file or directory\n"},
      {testing_support::ProgramPath(), {"--headless", "--at", "\x1b[8m:key=a"}, "is not a time"},
      {hsc, {"trace", "\x1b[2J\n.hsc", "--ticks", "3"}, "nightferry-hsc: cannot read \"?[2J?.hsc\""},
      {hsc, {"render", "--rate", "\x1b[5m"}, "nightferry-hsc: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    testing_support::ToolRun ran = testing_support::RunTool(c.tool, c.arguments, {.folder = folder.Path()});
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(Lines(ran.errors), 1) << ran.errors;
    EXPECT_NE(ran.errors.find(c.line), std::string::npos) << ran.errors;
    EXPECT_TRUE(std::all_of(ran.errors.begin(), ran.errors.end() - 1, [](char letter) {
      return static_cast<unsigned char>(letter) >= ' ';
    })) << testing::PrintToString(ran.errors);
  }
}

}  // namespace
