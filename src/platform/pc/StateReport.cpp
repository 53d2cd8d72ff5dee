/*
 * Builds the JSON text by appending to one string. Members and list items pass through Separate,
 * which places comma, line break and indent from the state in `first` and `indent`. Open and Close
 * move that state one level in and out, so each Begin call needs its matching End.
 */
#include "StateReport.h"

#include <cstdio>

namespace pc {

StateReport::StateReport() : out("{"), indent("  ") {}

void StateReport::AppendQuoted(std::string& target, std::string_view text) {
  target += '"';
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      target += '\\';
      target += c;
    } else if (code < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      target += escaped;
    } else {
      target += c;
    }
  }
  target += '"';
}

void StateReport::Separate() {
  if (!first) out += ',';
  out += '\n';
  out += indent;
  first = false;
}

void StateReport::Name(std::string_view name) {
  Separate();
  AppendQuoted(out, name);
  out += ": ";
}

void StateReport::Field(std::string_view name, std::int64_t value) {
  Name(name);
  out += std::to_string(value);
}

void StateReport::Field(std::string_view name, std::string_view value) {
  Name(name);
  AppendQuoted(out, value);
}

void StateReport::Flag(std::string_view name, bool value) {
  Name(name);
  out += value ? "true" : "false";
}

template <typename Number>
void StateReport::Numbers(std::string_view name, std::span<const Number> values) {
  Name(name);
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    // A byte is promoted to int here, so 65 is written as 65 and not as a letter.
    out += std::to_string(values[i]);
  }
  out += ']';
}

void StateReport::Array(std::string_view name, std::span<const std::int64_t> values) { Numbers(name, values); }
void StateReport::Array(std::string_view name, std::span<const std::uint8_t> values) { Numbers(name, values); }

void StateReport::Open(char bracket) {
  out += bracket;
  indent += "  ";
  first = true;
}

void StateReport::Close(char bracket) {
  indent.resize(indent.size() - 2);
  out += '\n';
  out += indent;
  out += bracket;
  // What was just closed is itself an entry of the level outside, so the next entry there needs a
  // comma.
  first = false;
}

void StateReport::BeginObject(std::string_view name) {
  Name(name);
  Open('{');
}

void StateReport::EndObject() { Close('}'); }

void StateReport::BeginList(std::string_view name) {
  Name(name);
  Open('[');
}

void StateReport::BeginItem() {
  Separate();
  Open('{');
}

void StateReport::EndList() { Close(']'); }

std::string StateReport::Finish() {
  // Closes the constructor's brace, so this is called once, with every inner object and list
  // already ended.
  out += "\n}\n";
  return out;
}

}  // namespace pc
