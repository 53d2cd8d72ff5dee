// The module's entry.
#include "CaptureFormats.h"
#include "host/picture/AspectPicture.h"
#include "pc/Time.h"

// Makes a MediaFile in the shared format for a constant rate, else in the archive one; the caller
// owns the object returned.
extern "C" __attribute__((visibility("default"))) host::MediaWriter* NightferryOpenMediaWriter(
    const std::string& url, const std::string& shownName, bool constantRate) {
  return new host::MediaFile(url, shownName, constantRate ? host::SharedFormat() : host::ArchiveFormat(),
                             host::AspectPictureSize, static_cast<int>(pc::OplSampleRate));
}
