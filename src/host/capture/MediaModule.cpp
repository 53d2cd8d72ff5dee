#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <string>

#include "MediaWriter.h"

namespace host {

namespace {

// Installed, the module sits at a fixed place relative to the program; in the build tree, where
// the build put it.
std::filesystem::path InstalledModule() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / NIGHTFERRY_MEDIA_MODULE_FROM_PROGRAM;
}

// Loaded once and kept for the rest of the process: writers made by it may outlive any caller.
MediaWriterOpener LoadOpener() {
  static std::once_flag loaded;
  static MediaWriterOpener opener = nullptr;
  static std::string failure;
  std::call_once(loaded, [] {
    void* module = nullptr;
    for (const std::filesystem::path& candidate :
         {InstalledModule(), std::filesystem::path(NIGHTFERRY_MEDIA_MODULE_BUILT)}) {
      if (candidate.empty() || !std::filesystem::exists(candidate)) continue;
      module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) failure = dlerror();
      if (module != nullptr) break;
    }
    if (module == nullptr) {
      if (failure.empty()) failure = "the video module " NIGHTFERRY_MEDIA_MODULE_BUILT " is missing";
      return;
    }
    opener = reinterpret_cast<MediaWriterOpener>(dlsym(module, MediaWriterOpenerName));
    if (opener == nullptr) failure = dlerror();
  });
  if (opener == nullptr) throw std::runtime_error("cannot load the video encoders: " + failure);
  return opener;
}

}  // namespace

std::unique_ptr<MediaWriter> OpenMediaWriter(const std::string& url, const std::string& shownName, bool constantRate) {
  return std::unique_ptr<MediaWriter>(LoadOpener()(url, shownName, constantRate));
}

}  // namespace host
