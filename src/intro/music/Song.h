#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "pc/StateReport.h"

namespace music {

// The loaded song: from LoadSong to FreeSong the record owns the block at `data`.
struct SongRecord {
  std::uint8_t* data = nullptr;
  std::uint16_t size = 0;  // the file's length, low 16 bits
  std::string fileName;    // at most 255 characters
  bool loaded = false;
};

extern SongRecord Song;
// The embedded module, staged through the temporary file.
extern const std::span<const std::uint8_t>& SongBlob;

// Writes SongBlob to "TeMP.FLi", loads it back into Song, starts it, empties the keyboard and
// deletes the file, with progress dots.
void StageSong();
// Reads the whole file `song.fileName` into a new heap block; a file that cannot be opened
// leaves `loaded` false and the rest of the record as it was.
void LoadSong(SongRecord& song);
void FreeSong(SongRecord& song);

// Program start-up: Song (and the temporary file's handle) back to all zero.
void ClearMusicGlobals();
void DescribeSong(pc::StateReport& report);

}  // namespace music
