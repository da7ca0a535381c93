// SPDX-License-Identifier: MIT
// The settings file as any editor or program may have left it, and a write into it:
// the write changes its own key's line (or adds it, with its section when new) and
// keeps every other line byte for byte; what every other key reads stays the same;
// the key reads back as written; a corrupt file is kept aside whole; a name that
// cannot be stored changes nothing.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "posix/settings_file.h"

using orvi::fuzz::Check;

namespace {

// The folder the file lives in, made once and removed at exit.
char gFolder[4096];

const std::string& Folder() {
  static const std::string* base = [] {
    // Memory-backed when the system has it: a write flushes to disk every time.
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/orvi-fuzz-XXXXXX" : "";
    if (tmpl.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvi-fuzz-XXXXXX";
    }
    if (tmpl.size() >= sizeof gFolder || !::mkdtemp(tmpl.data())) orvi::fuzz::Fail("no folder");
    std::memcpy(gFolder, tmpl.c_str(), tmpl.size() + 1);
    std::atexit([] { std::system((std::string("rm -rf '") + gFolder + "'").c_str()); });
    return new std::string(tmpl);  // kept to the end, past the exit handlers
  }();
  return *base;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Line {
  std::string text, end;
};

std::vector<Line> Lines(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto nl = bytes.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back({bytes.substr(pos), ""});
      break;
    }
    lines.push_back({bytes.substr(pos, nl - pos), "\n"});
    pos = nl + 1;
  }
  return lines;
}

std::string Trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

// Every (section, key) a reader could ask for: the names on the file's own lines.
std::vector<std::pair<std::string, std::string>> Names(const std::vector<Line>& lines) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  for (const Line& l : lines) {
    const std::string t = Trimmed(l.text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      section = Trimmed(t.substr(1, t.size() - 2));
    } else if (const auto eq = t.find('='); eq != std::string::npos && eq > 0) {
      names.emplace_back(section, Trimmed(t.substr(0, eq)));
    }
  }
  return names;
}

void RemoveAllBut(const std::string& folder, const std::string& keep) {
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && name != keep) ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input: section NUL key NUL value NUL the file's bytes.
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string parts[3];
  for (std::string& p : parts) {
    const auto nul = in.find('\0');
    if (nul == std::string_view::npos) return 0;
    p = std::string(in.substr(0, nul));
    in.remove_prefix(nul + 1);
  }
  const std::string &section = parts[0], &key = parts[1], &value = parts[2];
  const std::string before(in);

  const std::string app = "Quilmor";
  const std::string folder = Folder() + "/" + app;
  ::mkdir(folder.c_str(), 0700);
  RemoveAllBut(folder, "");
  const std::string path = folder + "/settings.ini";
  {
    std::ofstream out(path, std::ios::binary);
    out << before;
  }

  const bool corrupt = before.find('\0') != std::string::npos;
  const std::vector<Line> old = Lines(before);
  const auto names = Names(old);
  orvi::SettingsFile store(Folder());
  std::vector<std::optional<std::string>> reads;
  for (const auto& [s, k] : names) reads.push_back(store.Get(app, s, k));

  store.Set(app, section, key, value);
  const std::string after = Slurp(path);

  if (corrupt) {
    Check(Slurp(path + ".corrupt") == before || after == before, "a corrupt file is kept aside");
    return 0;
  }
  if (after == before) return 0;  // a name that cannot be stored, dropped

  // The written line, as the store writes it.
  std::string written = key + "=" + value;
  for (char& c : written) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  }
  const std::vector<Line> now = Lines(after);
  // Lines kept: the same bytes, except that a last line without an end may gain one
  // so that a line can follow it.
  auto same = [&](std::size_t i, std::size_t j) {
    if (old[i].text == now[j].text && old[i].end == now[j].end) return true;
    const bool lastWithoutEnd = i + 1 == old.size() && old[i].end.empty();
    return lastWithoutEnd && now[j].end == "\n" &&
           (now[j].text == old[i].text || now[j].text == old[i].text + "\r");
  };
  std::size_t prefix = 0, suffix = 0;
  while (prefix < old.size() && prefix < now.size() && same(prefix, prefix)) ++prefix;
  while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
         same(old.size() - 1 - suffix, now.size() - 1 - suffix)) {
    ++suffix;
  }
  const std::size_t oldMiddle = old.size() - prefix - suffix;
  std::vector<std::string> added;
  for (std::size_t j = prefix; j < now.size() - suffix; ++j) {
    std::string text = now[j].text;
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a CRLF file's line end
    added.push_back(text);
  }
  Check(oldMiddle <= 1, "at most the key's own line changed", after);
  Check(!added.empty() && added.back() == written, "the written line", after);
  if (added.size() > 1) {
    // A new section: at the end, its header and a blank line before it when needed.
    Check(oldMiddle == 0 && suffix == 0 && added.size() <= 3, "a new section at the end", after);
    Check(added[added.size() - 2] == "[" + section + "]", "the new section's header", after);
    if (added.size() == 3) Check(added[0].empty(), "a blank line before it", after);
  }

  // What other keys read is unchanged; the key reads back as written.
  orvi::SettingsFile fresh(Folder());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& [s, k] = names[i];
    if (orvi::NamesEqual(s, section) && orvi::NamesEqual(k, key)) continue;
    Check(fresh.Get(app, s, k) == reads[i], "another key reads as before", k);
  }
  Check(fresh.Get(app, section, key) == Trimmed(written.substr(key.size() + 1)),
        "the key reads back", after);
  return 0;
}
