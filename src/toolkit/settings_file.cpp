// SPDX-License-Identifier: MIT
#include "toolkit/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace orvi {

namespace {

constexpr const char* kFileName = "settings.ini";

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool IsValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80             ? 0
                      : (c & 0xE0) == 0xC0 ? 1
                      : (c & 0xF0) == 0xE0 ? 2
                      : (c & 0xF8) == 0xF0 ? 3
                                           : -1;
    if (extra < 0) return false;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The file as lines; nullopt when it cannot be read or is not a text file.
std::optional<std::vector<std::string>> LoadLines(const std::string& path, bool* corrupt) {
  *corrupt = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return std::nullopt;
  const std::string text = buf.str();
  if (text.find('\0') != std::string::npos || !IsValidUtf8(text)) {
    *corrupt = true;
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::istringstream split(text);
  for (std::string line; std::getline(split, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool SectionHeader(const std::string& line, std::string* name) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  *name = Trim(t.substr(1, t.size() - 2));
  return true;
}

bool KeyLine(const std::string& line, std::string* key, std::string* value) {
  const std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  const auto eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return !key->empty();
}

// Where a key's line is, or where its section ends; -1 for a section not found.
struct Position {
  long sectionEnd = -1;  // index after the section's last key line
  long keyLine = -1;
};

Position Find(const std::vector<std::string>& lines, std::string_view section,
              std::string_view key) {
  Position pos;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string name, k, v;
    if (SectionHeader(lines[i], &name)) {
      inSection = NamesEqual(name, section);
      if (inSection && pos.sectionEnd < 0) pos.sectionEnd = static_cast<long>(i) + 1;
      continue;
    }
    if (!inSection) continue;
    if (KeyLine(lines[i], &k, &v)) {
      pos.sectionEnd = static_cast<long>(i) + 1;
      if (NamesEqual(k, key)) pos.keyLine = static_cast<long>(i);
    }
  }
  return pos;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool MakeDirs(const std::string& dir) {
  std::string partial;
  std::istringstream parts(dir);
  if (!dir.empty() && dir[0] == '/') partial = "/";
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty()) continue;
    partial += part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    partial += '/';
  }
  return true;
}

// Writes a sibling, flushes it to disk and renames it over the file, so that a
// reader sees the old file or the new one, never a torn one.
bool ReplaceAtomically(const std::string& path, const std::string& text) {
  const std::string dir = path.substr(0, path.find_last_of('/'));
  if (!MakeDirs(dir)) return false;
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::fchmod(fd, 0600);
  if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

SettingsFile::SettingsFile(std::string baseDir)
    : base_(baseDir.empty() ? UserConfigDir() : std::move(baseDir)) {}

std::string SettingsFile::UserConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;  // relative values are ignored, as XDG says
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  // With no home at all the store lives in the working folder rather than nowhere.
  if (!home) return ".config";
  return std::string(home) + "/.config";
}

std::string SettingsFile::PathFor(std::string_view app) const {
  // Application names match without regard to case, so an existing folder of
  // another spelling is the application's folder.
  std::string folder(app);
  if (DIR* dir = ::opendir(base_.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (NamesEqual(entry->d_name, app)) {
        folder = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
  }
  return base_ + "/" + folder + "/" + kFileName;
}

std::optional<std::string> SettingsFile::Get(std::string_view app, std::string_view section,
                                             std::string_view key) {
  bool corrupt = false;
  const auto lines = LoadLines(PathFor(app), &corrupt);
  if (!lines) return std::nullopt;
  const Position pos = Find(*lines, section, key);
  if (pos.keyLine < 0) return std::nullopt;
  std::string k, v;
  KeyLine((*lines)[static_cast<std::size_t>(pos.keyLine)], &k, &v);
  return v;
}

void SettingsFile::Set(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view text) {
  const std::string path = PathFor(app);
  bool corrupt = false;
  std::vector<std::string> lines = LoadLines(path, &corrupt).value_or(std::vector<std::string>{});
  if (corrupt) {
    // Keep what was there for the user to look at rather than overwrite it.
    ::rename(path.c_str(), (path + ".corrupt").c_str());
  }
  std::string value(text);
  for (char& c : value) {
    if (c == '\n' || c == '\r') c = ' ';  // one value, one line
  }
  const std::string line = std::string(key) + "=" + value;
  const Position pos = Find(lines, section, key);
  if (pos.keyLine >= 0) {
    lines[static_cast<std::size_t>(pos.keyLine)] = line;
  } else if (pos.sectionEnd >= 0) {
    lines.insert(lines.begin() + pos.sectionEnd, line);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(line);
  }
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  ReplaceAtomically(path, out);  // a failed write is dropped; the drawing goes on
}

}  // namespace orvi
