#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc {

// Writes a machine or program state as JSON, one field at a time, for state dumps. Objects
// nest; each Field/Array/BeginObject call names its member.
class StateReport {
 public:
  StateReport();

  void Field(std::string_view name, std::int64_t value);
  void Field(std::string_view name, std::string_view value);
  void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
  void Flag(std::string_view name, bool value);
  void Array(std::string_view name, std::span<const std::int64_t> values);
  void Array(std::string_view name, std::span<const std::uint8_t> values);
  void BeginObject(std::string_view name);
  void EndObject();
  // Objects in a list: BeginList, then BeginItem/EndObject for each, then EndList.
  void BeginList(std::string_view name);
  void BeginItem();
  void EndList();

  // The finished document (closes the outermost object).
  std::string Finish();

 private:
  void Name(std::string_view name);
  void Separate();
  void Open(char bracket);
  void Close(char bracket);
  template <typename Number>
  void Numbers(std::string_view name, std::span<const Number> values);
  static void AppendQuoted(std::string& out, std::string_view text);

  std::string out;
  std::string indent;
  bool first = true;
};

}  // namespace pc
