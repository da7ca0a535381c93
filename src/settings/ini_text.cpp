// SPDX-License-Identifier: MIT
#include "settings/ini_text.h"

#include <utility>

namespace orvi {

namespace {

// Parse splits the bytes into lines, each kept with its own ending, and Bytes joins them again.
// Get and Set both go through Find, which walks the lines anew on each call with SectionHeader and
// KeyLine, so no index has to be kept in step with the text. The views these helpers hand out
// point into the line they were given and last only as long as it stays unchanged.
std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool SectionHeader(std::string_view line, std::string_view* name) {
  const std::string_view t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  *name = Trim(t.substr(1, t.size() - 2));
  return true;
}

bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  const std::string_view t = Trim(line);
  // An opening bracket rules a line out even when it is no full header, so "[a=b" is not a key.
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return !key->empty();
}

// What a name of either kind must be: no line break, no NUL, nothing trimmed.
bool IsOneLineName(std::string_view name) {
  if (name.empty() || Trim(name).size() != name.size()) return false;
  return name.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

}  // namespace

bool IsStorableSection(std::string_view name) {
  return IsOneLineName(name) && name.find(']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view name) {
  return IsOneLineName(name) && name.find('=') == std::string_view::npos && name[0] != ';' &&
         name[0] != '#' && name[0] != '[';
}

IniText IniText::Parse(std::string_view bytes) {
  IniText text;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    bytes.remove_prefix(kByteOrderMark.size());
    text.marked_ = true;
  }
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto nl = bytes.find('\n', pos);
    // A last line without a newline keeps an empty end; bytes that end in a newline add no empty
    // line after it.
    if (nl == std::string_view::npos) {
      text.lines_.push_back({std::string(bytes.substr(pos)), {}});
      break;
    }
    std::string_view line = bytes.substr(pos, nl - pos);
    const bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
    text.lines_.push_back({std::string(line), crlf ? "\r\n" : "\n"});
    pos = nl + 1;
  }
  return text;
}

std::string IniText::Bytes() const {
  std::string out(marked_ ? kByteOrderMark : std::string_view());
  for (const Line& l : lines_) out.append(l.text).append(l.end);
  return out;
}

// Repeated sections count as one and the last matching key line wins, so Set changes the same line
// that Get reads.
IniText::Position IniText::Find(std::string_view section, std::string_view key) const {
  Position pos;
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name, k, v;
    if (SectionHeader(lines_[i].text, &name)) {
      inSection = NamesEqual(name, section);
      // The header gives the first end and key lines push it on. With "[A]", "x=1", "" and "[B]"
      // it goes from 1 to 2, so a new key lands before the blank line.
      if (inSection && pos.sectionEnd < 0) pos.sectionEnd = static_cast<long>(i) + 1;
      continue;
    }
    if (!inSection) continue;
    if (KeyLine(lines_[i].text, &k, &v)) {
      pos.sectionEnd = static_cast<long>(i) + 1;
      if (NamesEqual(k, key)) pos.keyLine = static_cast<long>(i);
    }
  }
  return pos;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
  const Position pos = Find(section, key);
  if (pos.keyLine < 0) return std::nullopt;
  std::string_view k, v;
  KeyLine(lines_[static_cast<std::size_t>(pos.keyLine)].text, &k, &v);
  return std::string(v);
}

// Added lines take the ending of the first line that has one, so a file with "\r\n" keeps its
// style.
std::string IniText::LineEnd() const {
  for (const Line& l : lines_) {
    if (!l.end.empty()) return l.end;
  }
  return "\n";
}

void IniText::Set(std::string_view section, const StoreWrite& w) {
  std::string value(w.text);
  for (char& c : value) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';  // one value, one line of text
  }
  std::string line = std::string(w.key) + "=" + value;
  const std::string end = LineEnd();
  const Position pos = Find(section, w.key);
  if (pos.keyLine >= 0) {
    lines_[static_cast<std::size_t>(pos.keyLine)].text = std::move(line);
    return;
  }
  if (pos.sectionEnd >= 0) {
    const auto at = static_cast<std::size_t>(pos.sectionEnd);
    // The line before the new one may be the file's last, without an end; the two would otherwise
    // run together.
    if (lines_[at - 1].end.empty()) lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<long>(at), Line{std::move(line), end});
    return;
  }
  if (!lines_.empty()) {
    if (lines_.back().end.empty()) lines_.back().end = end;
    // A new section is set off by one blank line, unless the text already ends in one.
    if (!Trim(lines_.back().text).empty()) lines_.push_back({{}, end});
  }
  lines_.push_back({"[" + std::string(section) + "]", end});
  lines_.push_back({std::move(line), end});
}

}  // namespace orvi
