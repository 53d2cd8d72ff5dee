/*
 * Compiles a line-based text score into the bytes of an HSC module. Each line is stripped of its
 * comment, trimmed and dispatched on its first word, filling tables of instruments, patterns and
 * order entries. The current instrument or pattern gives the following lines their context. Once
 * all lines are read, the tables are checked against each other and laid out at the module's
 * offsets. Any error stops the compilation with a ScoreError that carries a line number.
 */
#include "Score.h"

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

#include "hsc/Module.h"

namespace score {

namespace {

// The module's layout is the player's own.
using hsc::ChannelCount;
using hsc::InstrumentCount;
using hsc::MaxPatterns;
using hsc::OrderEnd;
using hsc::OrderLength;
using hsc::RowsPerPattern;

// One operator's parameters, by the names of the chip's register fields.
struct Operator {
  // The ranges are enforced when a line is parsed, not here; the packing functions rely on them.
  // An instrument the score leaves out keeps these zeros in the module.
  int tremolo = 0, vibrato = 0, hold = 0, ksr = 0, multiplier = 0;
  int keyscale = 0, level = 0;
  int attack = 0, decay = 0, sustain = 0, release = 0;
  int wave = 0;
};

// The additive field holds 0 or 1 and shares a packed byte with feedback.
struct Instrument {
  Operator modulator, carrier;
  int feedback = 0, additive = 0, finetune = 0;
};

// Both bytes zero is an empty cell. With InstrumentChange as the note, the effect byte holds an
// instrument number instead.
struct Cell {
  std::uint8_t note = 0, effect = 0;
};
using Pattern = std::array<Cell, RowsPerPattern * ChannelCount>;

// Counting the carriage return as blank lets scores with CRLF line ends compile unchanged.
std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A comment runs from a '#' at the start of a line or after a space; the '#' of a sharp note
// (C#4) follows a letter.
std::string_view WithoutComment(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) return line.substr(0, at);
  }
  return line;
}

// The words are views into the given text, so they are valid only as long as that text is.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = text.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// Succeeds only if the whole word is a number: "12x" and an empty word give nullopt. A minus sign
// is accepted, which is why callers check the lower bound or pass text that cannot hold one.
std::optional<int> Number(std::string_view word, int base = 10) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Holds the state of a single compilation and is used for one text only, as nothing resets it. At
// most one of currentInstrument and currentPattern is set at a time.
class Compiler {
 public:
  std::vector<std::uint8_t> Compile(std::string_view text);

 private:
  void CompileLine(std::string_view line);
  void StartInstrument(const std::vector<std::string_view>& words);
  void SetOperator(Operator& target, const std::vector<std::string_view>& words);
  void SetChannel(const std::vector<std::string_view>& words);
  void SetOrder(const std::vector<std::string_view>& words);
  void StartPattern(const std::vector<std::string_view>& words);
  void CompileRow(std::string_view line);
  Cell CompileCell(std::string_view text, int channel);
  std::uint8_t CompileNote(std::string_view word, int channel);
  // Parses a number and checks it against both inclusive bounds, failing with a message built from
  // the description.
  int Ranged(std::string_view word, std::string_view what, int low, int high, int base = 10);
  [[noreturn]] void Fail(const std::string& reason) const { throw ScoreError(lineNumber, reason); }
  std::vector<std::uint8_t> Assemble() const;

  int lineNumber = 0;
  std::array<Instrument, InstrumentCount> instruments{};
  std::array<bool, InstrumentCount> instrumentDefined{};
  // Points into the instruments array; null whenever operator and channel lines are not allowed.
  Instrument* currentInstrument = nullptr;
  // A map keeps its elements in place, so currentPattern stays valid as patterns are added. Its
  // sorted keys also give Assemble the highest number.
  std::map<int, Pattern> patterns;
  // The line where each pattern starts, kept for errors found only after reading.
  std::map<int, int> patternLines;
  Pattern* currentPattern = nullptr;
  int lastRow = -1;
  std::vector<std::uint8_t> order;
  // Zero means no order list yet, which works because lines are counted from 1.
  int orderLine = 0;
};

int Compiler::Ranged(std::string_view word, std::string_view what, int low, int high, int base) {
  std::optional<int> value = Number(word, base);
  if (!value || *value < low || *value > high) {
    Fail(std::string(what) + " must be " + std::to_string(low) + ".." + std::to_string(high) + ", not \"" +
         std::string(word) + "\"");
  }
  return *value;
}

std::vector<std::uint8_t> Compiler::Compile(std::string_view text) {
  std::size_t at = 0;
  // The comparison includes the end of the text, so empty text still counts as one line and a
  // final newline is followed by one empty line. That also sets the line number Assemble reports
  // for a missing order list.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    std::string_view line = text.substr(at, end - at);
    CompileLine(Trim(WithoutComment(line)));
    at = end + 1;
  }
  return Assemble();
}

void Compiler::CompileLine(std::string_view line) {
  if (line.empty()) return;
  std::vector<std::string_view> words = Words(line);
  std::string_view keyword = words[0];
  if (keyword == "instrument") return StartInstrument(words);
  // These lines are handled before the instrument is closed below, so they may follow one another
  // in any order and number.
  if (keyword == "modulator" || keyword == "carrier" || keyword == "channel") {
    if (currentInstrument == nullptr) Fail("\"" + std::string(keyword) + "\" outside an instrument");
    if (keyword == "channel") return SetChannel(words);
    return SetOperator(keyword == "modulator" ? currentInstrument->modulator : currentInstrument->carrier, words);
  }
  // Any other non-empty line ends the instrument, even an order line; blank and comment lines do
  // not reach this point.
  currentInstrument = nullptr;
  if (keyword == "order") return SetOrder(words);
  if (keyword == "pattern") return StartPattern(words);
  // The row number may touch its bar: "00|C-4" is cut to "00" before the test. The row then gets
  // the whole line, since cells are divided by bars and not by blanks.
  if (Number(keyword.substr(0, keyword.find('|')))) {
    if (currentPattern == nullptr) Fail("a row outside a pattern");
    return CompileRow(line);
  }
  Fail("unknown keyword \"" + std::string(keyword) + "\"");
}

void Compiler::StartInstrument(const std::vector<std::string_view>& words) {
  // Words after the number are ignored, so a line may also carry a descriptive name.
  if (words.size() < 2) Fail("an instrument needs a number");
  int number = Ranged(words[1], "an instrument number", 0, InstrumentCount - 1);
  if (instrumentDefined[number]) Fail("instrument " + std::to_string(number) + " is defined twice");
  instrumentDefined[number] = true;
  currentInstrument = &instruments[number];
  // Rows after an instrument therefore need a new pattern line first.
  currentPattern = nullptr;
}

// Each name=value word is looked up in a table that pairs the name with a member pointer and its
// upper limit. A line may give the parameters in any order; those left out keep their value and a
// repeated one takes the last.
void Compiler::SetOperator(Operator& target, const std::vector<std::string_view>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::size_t equals = words[i].find('=');
    if (equals == std::string_view::npos) Fail("expected name=value, not \"" + std::string(words[i]) + "\"");
    std::string_view name = words[i].substr(0, equals);
    std::string_view value = words[i].substr(equals + 1);
    struct Field {
      std::string_view name;
      int Operator::*member;
      int high;
    };
    // The limits match the field widths used in packing: 1 for one bit, 3 for two, 15 for four and
    // 63 for six. Raising one would let a value spill into its neighbour's bits.
    static constexpr Field Fields[] = {
        {"tremolo", &Operator::tremolo, 1},
        {"vibrato", &Operator::vibrato, 1},
        {"hold", &Operator::hold, 1},
        {"ksr", &Operator::ksr, 1},
        {"multiplier", &Operator::multiplier, 15},
        {"keyscale", &Operator::keyscale, 3},
        {"level", &Operator::level, 63},
        {"attack", &Operator::attack, 15},
        {"decay", &Operator::decay, 15},
        {"sustain", &Operator::sustain, 15},
        {"release", &Operator::release, 15},
        {"wave", &Operator::wave, 3},
    };
    const Field* field = nullptr;
    for (const Field& candidate : Fields) {
      if (candidate.name == name) field = &candidate;
    }
    if (field == nullptr) Fail("unknown operator parameter \"" + std::string(name) + "\"");
    target.*(field->member) = Ranged(value, name, 0, field->high);
  }
}

void Compiler::SetChannel(const std::vector<std::string_view>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::size_t equals = words[i].find('=');
    if (equals == std::string_view::npos) Fail("expected name=value, not \"" + std::string(words[i]) + "\"");
    std::string_view name = words[i].substr(0, equals);
    std::string_view value = words[i].substr(equals + 1);
    if (name == "feedback") {
      currentInstrument->feedback = Ranged(value, name, 0, 7);
    } else if (name == "finetune") {
      currentInstrument->finetune = Ranged(value, name, 0, 15);
    } else if (name == "connection") {
      if (value != "fm" && value != "additive") Fail("connection must be fm or additive");
      // The comparison stores 1 for additive and 0 for fm, ready to be the lowest bit of the
      // connection byte.
      currentInstrument->additive = value == "additive";
    } else {
      Fail("unknown channel parameter \"" + std::string(name) + "\"");
    }
  }
}

// Entries: a pattern number, "end", or ">N" for a jump to position N.
void Compiler::SetOrder(const std::vector<std::string_view>& words) {
  if (orderLine != 0) Fail("a second order list (the first is on line " + std::to_string(orderLine) + ")");
  // Recorded even when the list has no entries, so a bare "order" line counts as the order list.
  orderLine = lineNumber;
  if (words.size() - 1 > OrderLength) Fail("the order list has room for " + std::to_string(OrderLength) + " entries");
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "end") {
      order.push_back(OrderEnd);
    } else if (words[i].starts_with('>')) {
      // The jump target is encoded in the entry itself: ">3" is stored as FirstJump + 3. Whether a
      // pattern number exists is checked in Assemble, because patterns may be defined after the
      // order list.
      int position = Ranged(words[i].substr(1), "a jump's position", 0, hsc::LastJump - hsc::FirstJump);
      order.push_back(static_cast<std::uint8_t>(hsc::FirstJump + position));
    } else {
      order.push_back(static_cast<std::uint8_t>(Ranged(words[i], "a pattern number", 0, MaxPatterns - 1)));
    }
  }
}

void Compiler::StartPattern(const std::vector<std::string_view>& words) {
  if (words.size() != 2) Fail("expected \"pattern N\"");
  int number = Ranged(words[1], "a pattern number", 0, MaxPatterns - 1);
  if (patterns.contains(number)) Fail("pattern " + std::to_string(number) + " is defined twice");
  // Indexing the map creates the pattern with all cells empty, so rows the score leaves out need
  // no further work.
  currentPattern = &patterns[number];
  patternLines[number] = lineNumber;
  // Starting below zero lets row 0 pass the rising-order check.
  lastRow = -1;
}

// "RR | cell | ... | cell": nine cells, rows in rising order; rows left out are empty.
void Compiler::CompileRow(std::string_view line) {
  // Splitting at every bar keeps empty fields, so a missing cell or a bar at the end of the line
  // shows up as a wrong count or an invalid cell.
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (;;) {
    std::size_t bar = line.find('|', at);
    fields.push_back(Trim(line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at)));
    if (bar == std::string_view::npos) break;
    at = bar + 1;
  }
  int row = Ranged(fields[0], "a row number", 0, RowsPerPattern - 1);
  // An equal number is refused too, so no row can overwrite an earlier one.
  if (row <= lastRow) Fail("row " + std::to_string(row) + " comes after row " + std::to_string(lastRow));
  lastRow = row;
  if (fields.size() != ChannelCount + 1) {
    Fail("a row needs 9 cells, this one has " + std::to_string(fields.size() - 1));
  }
  // Cells are stored row by row: with nine channels, row 2, channel 3 lands at index 2 * 9 + 3 =
  // 21.
  for (int channel = 0; channel < ChannelCount; ++channel) {
    (*currentPattern)[row * ChannelCount + channel] = CompileCell(fields[channel + 1], channel);
  }
}

// "NOTE EFFECT": NOTE is --- (none), === (pause), a note such as C-4 or F#2, or @N (instrument
// change to N); EFFECT is two hex digits or ".." for none.
Cell Compiler::CompileCell(std::string_view text, int channel) {
  std::vector<std::string_view> words = Words(text);
  // Both parts are required, so an empty cell must be written out as "--- ..".
  if (words.size() != 2) Fail("channel " + std::to_string(channel) + ": a cell is a note and an effect");
  Cell cell;
  if (words[0].starts_with('@')) {
    if (words[1] != "..") Fail("channel " + std::to_string(channel) + ": an instrument change takes no effect");
    cell.note = hsc::InstrumentChange;
    cell.effect = static_cast<std::uint8_t>(Ranged(words[0].substr(1), "an instrument number", 0, InstrumentCount - 1));
    return cell;
  }
  cell.note = CompileNote(words[0], channel);
  if (words[1] != "..") {
    // The length is checked separately because the number parser would also take a single digit.
    if (words[1].size() != 2) Fail("channel " + std::to_string(channel) + ": an effect is two hex digits");
    cell.effect = static_cast<std::uint8_t>(Ranged(words[1], "an effect", 0, 0xFF, 16));
  }
  return cell;
}

// Notes count semitones from 1, leaving 0 for no note: C-4 is 4 * 12 + 0 + 1 = 49, F#2 is 31 and
// the highest, B-7, is 96.
std::uint8_t Compiler::CompileNote(std::string_view word, int channel) {
  if (word == "---") return 0;
  if (word == "===") return hsc::PauseNote;
  static constexpr std::string_view Names[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                 "F#", "G-", "G#", "A-", "A#", "B-"};
  if (word.size() == 3) {
    for (int semitone = 0; semitone < 12; ++semitone) {
      if (word.substr(0, 2) != Names[semitone]) continue;
      // Only one character is left here, so the octave cannot be negative and the upper bound is
      // enough.
      std::optional<int> octave = Number(word.substr(2));
      if (octave && *octave <= 7) return static_cast<std::uint8_t>(*octave * 12 + semitone + 1);
    }
  }
  Fail("channel " + std::to_string(channel) + ": \"" + std::string(word) + "\" is not a note (C-0..B-7, ---, ===, @N)");
}

// Packs four flags above the four-bit multiplier: hold 1 with multiplier 2 gives 0x22.
std::uint8_t OperatorCharacter(const Operator& op) {
  return static_cast<std::uint8_t>(op.tremolo << 7 | op.vibrato << 6 | op.hold << 5 | op.ksr << 4 | op.multiplier);
}

// The key scale takes the top two bits and the level the lower six, so 2 and 10 make 0x8A before
// the player's own helper converts the byte.
std::uint8_t StoredLevel(const Operator& op) {
  return hsc::ChipKeyScaleOrder(static_cast<std::uint8_t>(op.keyscale << 6 | op.level));
}

// Does the checks that need the complete score, then writes the module. It throws ScoreError
// directly where the fault belongs to an earlier line than the last one read.
std::vector<std::uint8_t> Compiler::Assemble() const {
  if (orderLine == 0) throw ScoreError(lineNumber, "the score has no order list");
  // The count follows from the highest number, so the module has a slot for each number below it
  // and gaps must be refused.
  int patternCount = patterns.empty() ? 0 : patterns.rbegin()->first + 1;
  for (int pattern = 0; pattern < patternCount; ++pattern) {
    if (!patterns.contains(pattern)) {
      // The error names the line of the next pattern present: with 0 and 2 defined, 1 is reported
      // at pattern 2. Such a pattern must exist, since the highest number is itself defined.
      throw ScoreError(patternLines.upper_bound(pattern)->second,
                       "pattern " + std::to_string(pattern) + " is missing; patterns are numbered from 0");
    }
  }
  for (std::uint8_t entry : order) {
    // Only entries below FirstJump are treated as pattern numbers.
    if (entry < hsc::FirstJump && entry >= patternCount) {
      throw ScoreError(orderLine, "the order list plays pattern " + std::to_string(entry) + ", which is not defined");
    }
  }

  namespace at = hsc::instrument;
  // The size allows one byte beyond the last pattern, and everything starts as zero.
  std::vector<std::uint8_t> module(hsc::PatternOffset + patternCount * hsc::PatternBytes + 1, 0);
  for (int number = 0; number < InstrumentCount; ++number) {
    const Instrument& instrument = instruments[number];
    std::uint8_t* bytes = &module[number * hsc::InstrumentBytes];
    bytes[at::CarrierCharacter] = OperatorCharacter(instrument.carrier);
    bytes[at::ModulatorCharacter] = OperatorCharacter(instrument.modulator);
    bytes[at::CarrierLevel] = StoredLevel(instrument.carrier);
    bytes[at::ModulatorLevel] = StoredLevel(instrument.modulator);
    // The first value of each pair goes in the high four bits: attack 15 with decay 4 is 0xF4.
    bytes[at::CarrierAttackDecay] =
        static_cast<std::uint8_t>(instrument.carrier.attack << 4 | instrument.carrier.decay);
    bytes[at::ModulatorAttackDecay] =
        static_cast<std::uint8_t>(instrument.modulator.attack << 4 | instrument.modulator.decay);
    bytes[at::CarrierSustainRelease] =
        static_cast<std::uint8_t>(instrument.carrier.sustain << 4 | instrument.carrier.release);
    bytes[at::ModulatorSustainRelease] =
        static_cast<std::uint8_t>(instrument.modulator.sustain << 4 | instrument.modulator.release);
    // Feedback sits above the connection bit, so feedback 7 with additive gives 0x0F.
    bytes[at::Connection] = static_cast<std::uint8_t>(instrument.feedback << 1 | instrument.additive);
    bytes[at::CarrierWave] = static_cast<std::uint8_t>(instrument.carrier.wave);
    bytes[at::ModulatorWave] = static_cast<std::uint8_t>(instrument.modulator.wave);
    bytes[at::FineTune] = static_cast<std::uint8_t>(instrument.finetune << at::FineTuneShift);
  }
  for (int position = 0; position < OrderLength; ++position) {
    // Positions after the score's last entry are filled with the end mark.
    module[hsc::OrderOffset + position] = position < static_cast<int>(order.size()) ? order[position] : OrderEnd;
  }
  for (const auto& [number, pattern] : patterns) {
    for (std::size_t cell = 0; cell < pattern.size(); ++cell) {
      // A pattern's place depends on its number alone, so the order in which the score defines
      // patterns does not matter. The gap check above guarantees that each number fits the
      // allocated size.
      std::size_t offset = hsc::PatternOffset + number * hsc::PatternBytes + cell * hsc::CellBytes;
      module[offset] = pattern[cell].note;
      module[offset + 1] = pattern[cell].effect;
    }
  }
  return module;
}

}  // namespace

// A fresh Compiler for each call keeps one score's state out of the next.
std::vector<std::uint8_t> CompileScore(std::string_view text) { return Compiler().Compile(text); }

}  // namespace score
