// SPDX-License-Identifier: MIT
// The settings file's text: lines of INI, sections of keys, names that match
// without regard to case. A change rewrites only its own key's line (or adds it,
// with its section when new) and keeps every other line byte for byte.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/store.h"

namespace orvi {

// What editors on Windows put before the first line; it stands for nothing.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A name that reads back as itself once written: no line break, no NUL, nothing the
// reader trims, and for a key nothing that would make its line read otherwise.
bool IsStorableSection(std::string_view name);
bool IsStorableKey(std::string_view name);

class IniText {
 public:
  // The text of no file: no lines, no byte-order mark.
  IniText() = default;
  // The file's bytes, a byte-order mark in front kept for the writing back.
  static IniText Parse(std::string_view bytes);

  // The key's value in the section, trimmed; nothing where the key is not there.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Sets the key's line to the text, its line breaks and NULs turned to spaces (one
  // value, one line of text); the names must be storable.
  void Set(std::string_view section, const StoreWrite& write);
  // The bytes to write: every line as it came, but for those changed or added.
  std::string Bytes() const;

 private:
  // One line of the file: its bytes and what ended it ("\n", "\r\n", or nothing for
  // a last line without an end), so that a line nobody changes is written back as it
  // was.
  struct Line {
    std::string text;
    std::string end;
  };
  // Where a key's line is, or where its section ends; -1 for a section not found.
  struct Position {
    long sectionEnd = -1;  // index after the section's last key line
    long keyLine = -1;
  };
  Position Find(std::string_view section, std::string_view key) const;
  std::string LineEnd() const;

  std::vector<Line> lines_;
  bool marked_ = false;
};

}  // namespace orvi
