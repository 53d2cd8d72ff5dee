// Scripts and session records: what a record writes, a script reads back to the nanosecond.
#include <gtest/gtest.h>

#include <fstream>

#include "host/run/ScriptFile.h"
#include "host/run/SessionRecord.h"
#include "pc/UsKeyboard.h"
#include "support/ChildProcess.h"
#include "support/TestMachine.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

pc::InputEvent Key(pc::KeyStroke stroke) {
  pc::InputEvent event;
  event.key = stroke;
  return event;
}

pc::InputEvent Motion(int dx, int dy) {
  pc::InputEvent event;
  event.kind = pc::InputEvent::Kind::MouseMotion;
  event.dx = dx;
  event.dy = dy;
  return event;
}

std::filesystem::path WriteScript(const TempFolder& folder, const std::string& text) {
  std::filesystem::path path = folder.Path() / "script.txt";
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(SessionRecord, WritesEachLineAtOnceAndAScriptReadsItBackExactly) {
  TempFolder folder;
  std::filesystem::path path = folder.Path() / "session.txt";
  const std::pair<pc::Nanoseconds, pc::InputEvent> inputs[] = {{11'200'437'619, Motion(4, -1)},
                                                               {12'000'000'001, Key({0x1E, 'A'})},
                                                               {12'500'000'000, Key(pc::CtrlBreakKeyStroke)},
                                                               {13'197'974'859, Key({0x47, 0})},
                                                               {3'600'000'000'000, Motion(-700, 300)}};
  host::SessionRecord record(path, {23, 5, 9, 7}, host::StartCursor{3, 25});
  for (const auto& [time, event] : inputs) record.Write(time, event);
  // Nothing waits in a buffer: a crash now would leave every line.
  std::string written = ReadFile(path);
  EXPECT_NE(written.find("\nstart:time-of-day=23:05:09.07\nstart:cursor=3,25\n11.200437619:mouse=4,-1\n"
                         "12.000000001:key=shift-a\n12.500000000:key=ctrl-break\n13.197974859:key=home\n"
                         "3600.000000000:mouse=-700,300\n"),
            std::string::npos)
      << written;

  host::HostOptions options;
  EXPECT_EQ(host::ReadScript(path, options), "");
  ASSERT_TRUE(options.timeOfDay && options.cursor);
  EXPECT_EQ((std::array{options.timeOfDay->hours, options.timeOfDay->minutes, options.timeOfDay->seconds,
                        options.timeOfDay->hundredths, options.cursor->column, options.cursor->row}),
            (std::array{23, 5, 9, 7, 3, 25}));
  ASSERT_EQ(options.actions.size(), std::size(inputs));
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    const host::ScriptedAction& action = options.actions[i];
    const pc::InputEvent& event = inputs[i].second;
    EXPECT_EQ(action.time, inputs[i].first) << i;
    if (event.kind == pc::InputEvent::Kind::Key) {
      EXPECT_EQ(action.kind, host::ScriptedAction::Kind::Key) << i;
      EXPECT_EQ(action.key.Word(), event.key.Word()) << i;
    } else {
      EXPECT_EQ(action.kind, host::ScriptedAction::Kind::Mouse) << i;
      EXPECT_EQ(std::pair(action.dx, action.dy), std::pair(event.dx, event.dy)) << i;
    }
  }
}

TEST(Script, CommentsBlankLinesAndSpacesAroundTheWordsArePassedOver) {
  TempFolder folder;
  host::HostOptions options;
  std::filesystem::path path = WriteScript(
      folder, "# a session\n\n   \n  2.5:key=space  \r\n\t# indented comment\n.25:mouse=1,2\nend:state=s.json");
  EXPECT_EQ(host::ReadScript(path, options), "");
  ASSERT_EQ(options.actions.size(), 3u);
  EXPECT_EQ(options.actions[0].time, 2'500'000'000);
  EXPECT_EQ(options.actions[1].time, 250'000'000);
  EXPECT_EQ(options.actions[2].when, host::ScriptedAction::When::AtEnd);
  EXPECT_EQ(options.actions[2].file, "s.json");
}

// A bad line is named by its number, in one line; the program then ends with code 2.
TEST(Script, ABadLineIsNamedByItsNumberAndEndsTheProgramWithCode2) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"1:key=space\n\n# fine so far\n2:key=nosuchkey\n", "script.txt:4: unknown key 'nosuchkey'"},
      {"start:volume=3\n", "script.txt:1: at start only time-of-day= and cursor= are set"},
      {"start:cursor=0,1\n", "script.txt:1: expected COL,ROW"},
      {"1,5:key=a\n", "script.txt:1: '1,5' is not a time"},
      {"2:mouse=1\n", "script.txt:1: expected mouse=DX,DY"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    host::HostOptions options;
    std::filesystem::path path = WriteScript(folder, c.text);
    std::string error = host::ReadScript(path, options);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.rfind("nightferry: ", 0), 0u) << error;
    host::ParsedOptions parsed = host::ParseOptions({"--headless", "--script", path.string()});
    EXPECT_EQ(parsed.error, error);
    testing_support::ToolRun ran = testing_support::RunTool(
        testing_support::ProgramPath(), {"--headless", "--script", "script.txt"}, {.folder = folder.Path()});
    EXPECT_EQ(ran.exitCode, 2) << c.text;
    EXPECT_EQ(ran.errors, "nightferry: script.txt" + error.substr(error.find(':', 12)) + "\n");
  }
  host::HostOptions options;
  EXPECT_NE(host::ReadScript("/no/such/script.txt", options).find("cannot read the script /no/such/script.txt"),
            std::string::npos);
}

// Before any window is looked for: without a display it is still this that is reported.
TEST(SessionRecord, AnUnwritableRecordOrSoundFileIsRefusedAtTheStart) {
  TempFolder folder;
  EXPECT_THROW(host::SessionRecord(folder.Path() / "no" / "such" / "folder.txt", {}, std::nullopt), std::runtime_error);
  for (const char* option : {"--record", "--audio"}) {
    const std::string file = std::string("no/such/folder.") + (option == std::string("--record") ? "txt" : "wav");
    testing_support::ToolRun ran =
        testing_support::RunTool(testing_support::ProgramPath(), {option, file}, {.folder = folder.Path()});
    EXPECT_EQ(ran.exitCode, 2) << option;
    const std::string& printed = ran.errors;
    EXPECT_EQ(printed.rfind("nightferry: cannot write " + file + ": ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
}
