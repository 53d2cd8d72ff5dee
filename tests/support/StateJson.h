#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

namespace testing_support {

// The state dump that a `state=` action wrote, as a JSON document. A missing or malformed file
// throws, which fails the test that reads it with the file's name and the parser's message.
nlohmann::json ReadState(const std::filesystem::path& path);

}  // namespace testing_support
