/*
 * Stages the embedded module through a temporary file into a heap block, starts the player on it
 * and reports the song's state. The player is given a view of Song's block, not ownership, so stop
 * the music before FreeSong releases it.
 */
#include "Song.h"

#include "assets/EmbeddedAssets.h"
#include "crt/Console.h"
#include "crt/Files.h"
#include "crt/Runtime.h"
#include "Music.h"
#include "pc/Services.h"

namespace music {

SongRecord Song;
const std::span<const std::uint8_t>& SongBlob = assets::SongFile;

namespace {

constexpr const char* TempFileName = "TeMP.FLi";

crt::TextFile TempFile;

void PrintProgressDot() { crt::Write('.'); }

// Every key typed so far is dropped: the buffer's head catches up with its tail.
void EmptyKeyboardBuffer() {
  pc::PokeWord(pc::BiosDataArea::Segment, pc::BiosDataArea::KeyboardHeadOffset,
               pc::PeekWord(pc::BiosDataArea::Segment, pc::BiosDataArea::KeyboardTailOffset));
}

}  // namespace

void StageSong() {
  crt::Assign(TempFile, TempFileName);
  crt::Rewrite(TempFile);
  PrintProgressDot();
  for (std::uint8_t byte : SongBlob) {
    crt::Write(TempFile, static_cast<char>(byte));
    // About one byte in 600 prints a dot, so 6000 bytes give roughly ten.
    if (crt::Random(600) == 50) PrintProgressDot();
  }
  // Closed before LoadSong reopens it by name, so that no written bytes are still held back in a
  // buffer.
  crt::Close(TempFile);
  PrintProgressDot();

  Song.fileName = TempFileName;
  LoadSong(Song);
  if (Song.loaded) {
    PrintProgressDot();
    StartMusic({Song.data, Song.size}, {.polled = 0, .noChain = 1});
    EmptyKeyboardBuffer();
  }
  PrintProgressDot();
  crt::Erase(TempFile);
}

void LoadSong(SongRecord& song) {
  crt::UntypedFile file;
  crt::Assign(file, song.fileName);
  // Record size 1 makes FileSize count bytes; with checking off, a failed open is reported through
  // IOResult below.
  crt::Reset(file, 1, crt::IoCheck::Off);
  if (crt::IOResult() != 0) {
    song.loaded = false;
    return;
  }
  song.size = static_cast<std::uint16_t>(crt::FileSize(file));
  song.data = static_cast<std::uint8_t*>(crt::GetMem(song.size));
  crt::BlockRead(file, {song.data, song.size});
  song.loaded = true;
  crt::Close(file);
}

void FreeSong(SongRecord& song) {
  song.loaded = false;
  // The block is released with the size it was allocated with, so `size` is cleared only
  // afterwards.
  crt::FreeMem(song.data, song.size);
  song.data = nullptr;  // no pointer to a released block is left behind
  song.size = 0;
}

void ClearMusicGlobals() {
  // This drops the data pointer without freeing its block, so it belongs before any song is
  // loaded.
  Song = SongRecord{};
  TempFile = crt::TextFile{};
}

void DescribeSong(pc::StateReport& report) {
  report.BeginObject("song");
  report.Field("size", Song.size);
  report.Field("fileName", Song.fileName);
  report.Flag("loaded", Song.loaded);
  report.Flag("data", Song.data != nullptr);
  report.EndObject();
}

}  // namespace music
