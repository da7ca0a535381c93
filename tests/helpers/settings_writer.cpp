// SPDX-License-Identifier: MIT
// A process that writes the settings file in a loop, for the tests that kill writers
// mid-save and run two at once.
//   settings_writer DIR batch        rewrites five keys as one change, two sets of
//                                    values in turn, until killed; prints "ready"
//                                    once the first change is on disk
//   settings_writer DIR count KEY N  writes KEY = 1 .. N, checking before each write
//                                    that its previous value was not lost
//   settings_writer DIR set KEY TEXT [TIMES]  saves KEY = TEXT (TIMES times, once
//                                    by default) and prints what became of each
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/settings.h"
#include "posix/settings_file.h"

namespace {

int Batch(const std::string& dir) {
  const orvi::StoreWrite values[2][5] = {{{"Speed", "3"},
                                          {"Connected", "0"},
                                          {"ClearFreq", "010"},
                                          {"Background", "1"},
                                          {"Style", "4"}},
                                         {{"Speed", "7"},
                                          {"Connected", "1"},
                                          {"ClearFreq", "320"},
                                          {"Background", "0"},
                                          {"Style", "1"}}};
  orvi::SettingsFile store(dir);
  for (unsigned long i = 0;; ++i) {
    store.SetAll(orvi::kAppName, orvi::kDialogSectionName, values[(i + 1) % 2]);
    if (i == 0) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
}

int Count(const std::string& dir, const std::string& key, long n) {
  for (long i = 1; i <= n; ++i) {
    // A store of its own each time, so that the check reads the disk.
    orvi::SettingsFile fresh(dir);
    const auto now = fresh.Get(orvi::kAppName, "Race", key);
    const std::string expected = std::to_string(i - 1);
    if (i > 1 && now != expected) {
      std::fprintf(stderr, "%s: wrote %s, found %s\n", key.c_str(), expected.c_str(),
                   now ? now->c_str() : "nothing");
      return 1;
    }
    fresh.Set(orvi::kAppName, "Race", key, std::to_string(i));
  }
  return 0;
}

int SetKey(const std::string& dir, const std::string& key, const std::string& text, long times) {
  orvi::SettingsFile store(dir);
  store.SetLockTimeout(std::chrono::milliseconds(50));
  bool kept = true;
  for (long i = 0; i < times; ++i) {
    const orvi::WriteResult r = store.Set(orvi::kAppName, orvi::kSectionName, key, text);
    std::printf(r.kept ? "kept\n" : "not kept: %s\n", r.why.c_str());
    kept = kept && r.kept;
  }
  return kept ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[2]) == "batch") return Batch(argv[1]);
  if (argc == 5 && std::string(argv[2]) == "count") {
    return Count(argv[1], argv[3], std::strtol(argv[4], nullptr, 10));
  }
  if ((argc == 5 || argc == 6) && std::string(argv[2]) == "set") {
    return SetKey(argv[1], argv[3], argv[4], argc == 6 ? std::strtol(argv[5], nullptr, 10) : 1);
  }
  std::fputs("usage: settings_writer DIR batch | DIR count KEY N | DIR set KEY TEXT [TIMES]\n",
             stderr);
  return 2;
}
