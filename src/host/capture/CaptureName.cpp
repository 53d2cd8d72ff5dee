/*
 * Decides whether a name can serve for a kind of capture, and words the refusal when it cannot.
 * FormatsOf lists what the kind accepts, FormatExtension reduces the name to a lower-case
 * extension, and WhyNotACaptureName looks that extension up in the list. The order of a kind's
 * formats shows only in the wording of the message.
 */
#include "CaptureName.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace host {

namespace {

constexpr std::string_view StandardOutput = "-";
constexpr std::string_view FormatAndStandardOutput = ":-";

struct Format {
  std::string_view extension;
  std::string_view whyNotStreamed;  // empty for a format that can go to standard output
};

std::vector<Format> FormatsOf(CaptureKind kind) {
  switch (kind) {
    case CaptureKind::Sound: return {{".wav", {}}};
    case CaptureKind::Video:
      return {{".mp4", "standard output cannot take an .mp4, whose index comes before the pictures (mkv:- can)"},
              {".mkv", {}}};
    case CaptureKind::OplLog: return {{".vgm", {}}, {".dro", {}}};
    case CaptureKind::Picture: return {{".png", {}}};
    case CaptureKind::Text: return {{".txt", {}}};
    case CaptureKind::State: return {{".json", {}}};
  }
  return {};
}

std::string Lower(std::string text) {
  // The cast comes first because std::tolower is undefined for a negative char other than EOF,
  // which a non-ASCII byte can be.
  for (char& letter : text) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return text;
}

// "expected FILE.mp4 or FILE.mkv, or mkv:- for standard output"
std::string Expected(const std::vector<Format>& formats) {
  std::string files, streams;
  for (const Format& format : formats) {
    files += (files.empty() ? "" : " or ") + std::string("FILE") + std::string(format.extension);
    if (!format.whyNotStreamed.empty()) continue;
    // A kind with one format is offered a bare "-"; otherwise the extension loses its dot, so .vgm
    // gives vgm:-.
    std::string stream =
        formats.size() == 1 ? std::string(StandardOutput) : std::string(format.extension.substr(1)) + ":-";
    streams += (streams.empty() ? "" : " or ") + stream;
  }
  return "expected " + files + (streams.empty() ? "" : ", or " + streams + " for standard output");
}

}  // namespace

bool IsStandardOutput(const std::filesystem::path& name) {
  const std::string& text = name.native();
  // A bare ":-" names no format, so it counts as an ordinary file name.
  return text == StandardOutput ||
         (text.size() > FormatAndStandardOutput.size() && text.ends_with(FormatAndStandardOutput));
}

std::string FormatExtension(const std::filesystem::path& name) {
  const std::string& text = name.native();
  if (text == StandardOutput) return {};
  // Whatever stands before ":-" is kept, folders too: "out/mkv:-" gives ".out/mkv", which matches
  // no format.
  if (IsStandardOutput(name)) return "." + Lower(text.substr(0, text.size() - FormatAndStandardOutput.size()));
  return Lower(name.extension().string());
}

std::string WhyNotACaptureName(CaptureKind kind, const std::string& name) {
  std::vector<Format> formats = FormatsOf(kind);
  // A lone "-" names the format only where there is one.
  std::string extension =
      name == StandardOutput && formats.size() == 1 ? std::string(formats[0].extension) : FormatExtension(name);
  auto format =
      std::find_if(formats.begin(), formats.end(), [&extension](const Format& f) { return f.extension == extension; });
  // A lone "-" for a kind with several formats ends here, as its extension is empty.
  if (format == formats.end()) return Expected(formats);
  if (IsStandardOutput(name) && !format->whyNotStreamed.empty()) return std::string(format->whyNotStreamed);
  return {};
}

}  // namespace host
