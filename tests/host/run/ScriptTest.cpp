// Scripts and session records: what a record writes, a script reads back to the nanosecond.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "host/run/ScriptFile.h"
#include "host/run/SessionRecord.h"
#include "pc/UsKeyboard.h"
#include "support/ChildProcess.h"
#include "support/TestMachine.h"

using testing_support::FolderNames;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// The kind is left at its default, which has to be Key: the read-back test below branches on it.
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

// The name is fixed because the expected errors quote script.txt and the tool is given it as a
// relative path. The temporary stream closes at the end of its statement, so the text is in the
// file before the path is returned.
std::filesystem::path WriteScript(const TempFolder& folder, const std::string& text) {
  std::filesystem::path path = folder.Path() / "script.txt";
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(SessionRecord, WritesEachLineAtOnceAndAScriptReadsItBackExactly) {
  TempFolder folder;
  std::filesystem::path path = folder.Path() / "session.txt";
  // Times are in nanoseconds and use all nine decimals: 11'200'437'619 must come back from
  // 11.200437619 without rounding. The last is a full hour, written as 3600 seconds.
  const std::pair<pc::Nanoseconds, pc::InputEvent> inputs[] = {{11'200'437'619, Motion(4, -1)},
                                                               {12'000'000'001, Key({0x1E, 'A'})},
                                                               {12'500'000'000, Key(pc::CtrlBreakKeyStroke)},
                                                               {13'197'974'859, Key({0x47, 0})},
                                                               {3'600'000'000'000, Motion(-700, 300)}};
  host::SessionRecord record(path, {23, 5, 9, 7}, host::StartCursor{3, 25});
  // Start puts the record under its name; until then a read of path would not find it.
  record.Start();
  for (const auto& [time, event] : inputs) record.Write(time, event);
  // Nothing waits in a buffer: a crash now would leave every line.
  std::string written = ReadFile(path);
  // The search starts at a line break, so whatever the record writes above its start lines is left
  // open, while the lines from there on must follow each other exactly.
  EXPECT_NE(written.find("\nstart:time-of-day=23:05:09.07\nstart:cursor=3,25\n11.200437619:mouse=4,-1\n"
                         "12.000000001:key=shift-a\n12.500000000:key=ctrl-break\n13.197974859:key=home\n"
                         "3600.000000000:mouse=-700,300\n"),
            std::string::npos)
      << written;

  host::HostOptions options;
  // The record is still open here, so the script reader works on the file just as a crash would
  // leave it. An empty string means success.
  EXPECT_EQ(host::ReadScript(path, options), "");
  ASSERT_TRUE(options.timeOfDay && options.cursor);
  EXPECT_EQ((std::array{options.timeOfDay->hours, options.timeOfDay->minutes, options.timeOfDay->seconds,
                        options.timeOfDay->hundredths, options.cursor->column, options.cursor->row}),
            (std::array{23, 5, 9, 7, 3, 25}));
  // Fatal on a mismatch, since the loop indexes actions by the position in inputs.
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
  // Covers a CRLF line end, a tab before a comment, a time without a leading digit and a last line
  // without a line break. The actions keep the order of the file, not of time: 2.5 s comes before
  // .25 s.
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
    // The option parser must hand on the reader's message unchanged.
    host::ParsedOptions parsed = host::ParseOptions({"--headless", "--script", path.string()});
    EXPECT_EQ(parsed.error, error);
    testing_support::ToolRun ran = testing_support::RunTool(
        testing_support::ProgramPath(), {"--headless", "--script", "script.txt"}, {.folder = folder.Path()});
    EXPECT_EQ(ran.exitCode, 2) << c.text;
    // The prefix "nightferry: " is 12 characters long, so the search from 12 skips its colon and
    // stops at the one after the path. For the first case this leaves ":4: unknown key
    // 'nosuchkey'", which follows the relative name the tool was given. The folder's path must
    // hold no colon itself.
    EXPECT_EQ(ran.errors, "nightferry: script.txt" + error.substr(error.find(':', 12)) + "\n");
  }
  host::HostOptions options;
  EXPECT_NE(host::ReadScript("/no/such/script.txt", options).find("cannot read the script /no/such/script.txt"),
            std::string::npos);
}

// Before any window is looked for: without a display it is still this that is reported.
TEST(SessionRecord, AnUnwritableRecordOrSoundFileIsRefusedAtTheStart) {
  TempFolder folder;
  // The constructor itself throws, without waiting for Start.
  EXPECT_THROW(host::SessionRecord(folder.Path() / "no" / "such" / "folder.txt", {}, std::nullopt), std::runtime_error);
  // Without --headless, so these runs take the window's path, where a missing display could
  // otherwise be reported first.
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

// The record is written beside its name and takes it only when the run starts: what was under
// the name stays until then (a run that never started leaves it), and a link there is replaced,
// never written through.
TEST(SessionRecord, TakesItsNameWhenTheRunStartsAndNeverWritesThroughALink) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& record, const std::filesystem::path& elsewhere)> prepare;
  };
  // Each preparation sets up what stands under the record's name before the run; elsewhere is the
  // target of the links.
  auto earlier = [](const std::filesystem::path& record, const std::filesystem::path&) {
    std::ofstream(record) << "an earlier record\n";
  };
  auto link = [](const std::filesystem::path& record, const std::filesystem::path& elsewhere) {
    std::ofstream(elsewhere) << "the user's\n";
    std::filesystem::create_symlink(elsewhere, record);
  };
  auto dangling = [](const std::filesystem::path& record, const std::filesystem::path& elsewhere) {
    std::filesystem::create_symlink(elsewhere, record);
  };
  for (const Case& c : {Case{"nothing", [](auto&, auto&) {}}, Case{"an earlier record", earlier}, Case{"a link", link},
                        Case{"a dangling link", dangling}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::path path = folder.Path() / "session.txt", elsewhere = folder.Path() / "elsewhere.txt";
    c.prepare(path, elsewhere);
    // A missing file has to read as empty text, as the check on elsewhere at the end of the loop
    // takes empty to mean that it did not exist.
    std::string before = ReadFile(path), elsewhereBefore = ReadFile(elsewhere);
    std::set<std::string> namesBefore = FolderNames(folder.Path());
    { host::SessionRecord neverStarted(path, {1, 2, 3, 4}, std::nullopt); }
    EXPECT_EQ(ReadFile(path), before) << "a run that never started";
    EXPECT_EQ(FolderNames(folder.Path()), namesBefore);

    host::SessionRecord record(path, {1, 2, 3, 4}, std::nullopt);
    // Constructed but not started, the record still leaves the old contents readable under the
    // name.
    EXPECT_EQ(ReadFile(path), before);
    record.Start();
    record.Write(1'000'000'000, Key({0x39, ' '}));
    // symlink_status does not follow links, so a link left in place fails here even if it leads to
    // a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_NE(ReadFile(path).find("\nstart:time-of-day=01:02:03.04\n1.000000000:key=space\n"), std::string::npos);
    record.Close();
    EXPECT_TRUE(ReadFile(path).ends_with("1.000000000:key=space\n"));
    EXPECT_EQ(ReadFile(elsewhere), elsewhereBefore);
    EXPECT_EQ(std::filesystem::exists(elsewhere), !elsewhereBefore.empty()) << "a dangling link's target is not made";
    // Inserting a name already in the set changes nothing, so only the case that began with
    // nothing gains an entry.
    std::set<std::string> namesAfter = namesBefore;
    namesAfter.insert("session.txt");
    EXPECT_EQ(FolderNames(folder.Path()), namesAfter) << "nothing beside it";
  }
}

// Two runs recording to one name each write a whole record of their own, and the one that ends
// last keeps the name, as with every capture.
TEST(SessionRecord, TwoRecordsOfOneNameStayWholeAndTheLastToEndKeepsIt) {
  TempFolder folder;
  std::filesystem::path path = folder.Path() / "session.txt";
  // The start hours, 1 and 2, and the motions tell the two records apart in the file that is kept.
  host::SessionRecord first(path, {1, 0, 0, 0}, std::nullopt), second(path, {2, 0, 0, 0}, std::nullopt);
  first.Start();
  second.Start();
  for (int input = 1; input <= 3; ++input) {
    first.Write(input * 1'000'000'000LL, Motion(1, 1));
    second.Write(input * 1'000'000'000LL, Motion(2, 2));
  }
  // The second starts last but closes first, so the check can tell the last to end from the last
  // to start.
  second.Close();
  first.Close();
  std::string kept = ReadFile(path);
  EXPECT_NE(kept.find("start:time-of-day=01:00:00.00\n1.000000000:mouse=1,1\n2.000000000:mouse=1,1\n"
                      "3.000000000:mouse=1,1\n"),
            std::string::npos)
      << kept;
  EXPECT_EQ(kept.find("mouse=2,2"), std::string::npos) << kept;
  EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"session.txt"}));
}

// A record that can no longer grow (a full disk) ends with the last line it wrote whole: it
// replays, and the failure is one line.
TEST(SessionRecord, ARecordThatCannotGrowKeepsEveryWholeLine) {
  TempFolder folder;
  std::filesystem::path path = folder.Path() / "session.txt";
  // The size limit and the signal setting apply to a whole process, so a child takes them and the
  // test process stays unlimited.
  pid_t child = fork();
  if (child == 0) {
    rlimit limit{300, 300};
    setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process; ignored, the write fails with "File too large" instead.
    signal(SIGXFSZ, SIG_IGN);
    int written = 0;
    {
      // Dropped when a line fails, as a run drops it.
      host::SessionRecord record(path, {1, 0, 0, 0}, std::nullopt);
      record.Start();
      try {
        // The count rises only after Write returns, so the line that failed is not in it. A line
        // takes 29 bytes up to the ninth, so 300 bytes hold about ten at most, well below the
        // bound of 20 checked later.
        for (;; ++written) record.Write((written + 1) * 1'000'000'000LL, Motion(-1234, 5678));
      } catch (const std::runtime_error& error) {
        // Any other message turns the count into 255, which the parent's upper bound rejects.
        if (std::string(error.what()) != "cannot write " + path.string() + ": File too large") written = 255;
      }
    }
    // _exit runs no destructors, hence the inner block that closes the record first. The child's
    // copy of folder is not destroyed either, so the parent still finds the files.
    _exit(written);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // An exit status carries only eight bits, enough for the small count and for 255.
  int written = WEXITSTATUS(status);
  EXPECT_GT(written, 3);
  EXPECT_LT(written, 20);
  std::string kept = ReadFile(path);
  EXPECT_LE(kept.size(), 300u);
  // Times count up from 1 s, so the last whole line bears the count itself: after 5 lines the file
  // ends with the one for 5.000000000.
  EXPECT_TRUE(kept.ends_with(std::to_string(written) + ".000000000:mouse=-1234,5678\n")) << kept;
  host::HostOptions options;
  EXPECT_EQ(host::ReadScript(path, options), "");
  EXPECT_EQ(options.actions.size(), static_cast<std::size_t>(written));
  EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"session.txt"}));
}
