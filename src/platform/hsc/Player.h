#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ChipBus.h"
#include "Module.h"

// The HSC-Tracker song engine: what one timer tick does to the chip. It knows nothing of
// interrupts; the player object (TimerPlayer.h) hooks it onto the timer tick.
namespace hsc {

constexpr int FadeSteps = 63;
constexpr int SilentLevel = 63;

// What the engine shows of itself: state dumps, a player's display.
struct PlayerView {
  int position = 0;
  int row = 0;
  int speed = 0;
  int fadeStep = 0;
};

// How far the song has come: what a player's display shows, and where a render of whole
// passes stops.
struct SongProgress {
  int position = 0;  // the order position of the row heard last
  int pattern = 0;
  int row = 0;
  int passes = 0;               // times play has come back to the song's first row
  std::int64_t rowsInPass = 0;  // row steps since; a song whose pass outlasts every place it has never comes back
};

class Player {
 public:
  // Resets the chip and every piece of state, and gives channel c instrument c. The module's
  // block must stay in place until the player is no longer ticked.
  void Start(std::span<const std::uint8_t> module, ChipBus& chip);
  // One timer tick: the fade's next step, and a row when the speed says so. Bounded, no
  // allocation, no I/O beyond the chip.
  void Tick(ChipBus& chip);
  // The fade starts with the next tick.
  void RequestFade() { fadeRequested = true; }
  PlayerView View() const { return PlayerView{.position = position, .row = row, .speed = speed, .fadeStep = fadeStep}; }
  const SongProgress& Progress() const { return progress; }

 private:
  struct Channel {
    std::uint8_t instrument = 0;
    std::int8_t slide = 0;                                  // the running slide, reset by every new note
    std::uint16_t frequency = 0;                            // F-number as last played or slid
    std::uint8_t keyBlock = 0;                              // what 0xB0+c holds: key-on, block, F-number high bits
    std::uint8_t carrierLevel = 0, modulatorLevel = 0;      // total levels, 0..63
    std::uint8_t carrierScaling = 0, modulatorScaling = 0;  // key-scale bits, in place
    std::uint8_t connection = 0;                            // instrument byte 8
  };
  struct RowEnd {
    bool breakRow = false;
    std::optional<int> jumpTo;
  };

  void PlayRow(ChipBus& chip);
  std::optional<std::uint8_t> PatternToPlay();
  void PlayCell(ChipBus& chip, int channel, Cell cell, RowEnd& rowEnd);
  void RunEffect(ChipBus& chip, int channel, std::uint8_t effect, bool newNote, RowEnd& rowEnd);
  void PlayNote(ChipBus& chip, int channel, int key);
  void UpdateDrums(ChipBus& chip, int channel);
  void ChangeInstrument(ChipBus& chip, int channel, std::uint8_t number);
  void Slide(ChipBus& chip, int channel, int amount, bool newNote);
  void WriteFrequency(ChipBus& chip, int channel);
  void WriteLevels(ChipBus& chip, int channel);
  void WriteCarrierLevel(ChipBus& chip, int channel);
  void WriteModulatorLevel(ChipBus& chip, int channel);
  bool ModulatorIsHeard(int channel) const;
  std::uint8_t Faded(std::uint8_t level) const;
  void MoveOn(const RowEnd& rowEnd);
  void CountRow(std::optional<std::uint8_t> pattern);

  Module module;
  std::array<Channel, ChannelCount> channels{};
  int position = 0;
  int row = 0;
  int speed = 2;
  int ticksToRow = 1;
  int fadeInRows = 0;
  bool rhythm = false;
  std::uint8_t drums = 0;  // what 0xBD holds
  int fadeStep = 0;
  SongProgress progress;
  bool fadeRequested = false;
};

}  // namespace hsc
