#pragma once
#include "MediaFile.h"

namespace host {

// How each kind of video capture is encoded.
// .mp4, to share: H.264 High in BT.709 YUV 4:2:0 at a constant 60 frames a second, AAC-LC at
// 48 kHz, the index first.
MediaFile::Format SharedFormat();
// .mkv, to archive, lossless: FFV1 with every frame at its own time, FLAC at the chip's rate.
MediaFile::Format ArchiveFormat();

}  // namespace host
