// SPDX-License-Identifier: MIT
// The setting texts as any program or person may have stored them: every read gives
// a valid text, a repair writes exactly the default, and the module state and the
// dialog's controls stay within their ranges.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "fuzz_check.h"
#include "rules/dialog_values.h"
#include "settings/memory_store.h"
#include "settings/setting_table.h"
#include "settings/settings.h"
#include "trace/scripted_random.h"

namespace {

using orvi::fuzz::Check;

constexpr orvi::SettingKey kKeys[] = {orvi::SettingKey::Speed, orvi::SettingKey::Background,
                                      orvi::SettingKey::Connected, orvi::SettingKey::ClearFreq,
                                      orvi::SettingKey::Style};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Five texts, one per key, cut at each newline (a sixth part and on is ignored).
  std::string texts[5];
  std::size_t part = 0;
  for (const char c : input) {
    if (c == '\n') {
      if (++part == 5) break;
    } else {
      texts[part] += c;
    }
  }

  orvi::MemoryStore store;
  for (std::size_t i = 0; i < 5; ++i) {
    (void)orvi::LeadingNumber(texts[i]);
    if (i <= part) store.Set(orvi::kAppName, orvi::kSectionName, orvi::KeyName(kKeys[i]), texts[i]);
  }
  int writes = 0;
  orvi::SettingsAccess access(store, [&](std::string_view, std::string_view) { ++writes; });
  for (std::size_t i = 0; i < 5; ++i) {
    const orvi::SettingKey key = kKeys[i];
    const bool stored = i <= part;
    const bool valid = orvi::IsValidText(key, texts[i]);
    writes = 0;
    const std::string read = access.ReadSetting(key);
    Check(orvi::IsValidText(key, read), "a read gives a valid text", read);
    if (!stored || valid) {
      Check(read == (stored ? texts[i] : std::string(orvi::DefaultText(key))), "kept as stored");
      Check(writes == 0, "a valid or missing text is not written");
    } else {
      Check(read == orvi::DefaultText(key) && writes == 1, "repaired to the default");
      Check(store.Get(orvi::kAppName, orvi::kSectionName, orvi::KeyName(key)) == read,
            "the repair is stored");
    }
    // The dialog's controls from the same text.
    const int speed = orvi::SpeedFromText(read);
    Check(key != orvi::SettingKey::Speed || (speed >= 1 && speed <= 9), "speed bar", read);
    const int check = orvi::CheckFromText(read);
    Check(key != orvi::SettingKey::Background || check == 0 || check == 1, "check box", read);
    const orvi::ClearChoice clear = orvi::ClearChoiceFromText(read);
    const orvi::ControlRange& count = orvi::FactsOf(orvi::SettingKey::ClearFreq).control;
    Check(key != orvi::SettingKey::ClearFreq || clear.never ||
              (clear.count >= count.lowest && clear.count <= count.highest),
          "count bar", read);
    const int position = orvi::VarietyPositionFromText(read);
    Check(key != orvi::SettingKey::Style || (position >= 0 && position <= 4), "style list", read);
  }

  // The engine's set-up over the repaired store.
  orvi::ModuleState state{};
  orvi::ScriptedRandom draws({0.75});
  orvi::LoadModuleState(access, state, draws, {});
  static constexpr int kDelays[] = {2801, 2254, 1785, 1388, 1057, 786, 569, 400, 273};
  bool delayKnown = false;
  for (const int d : kDelays) delayKnown = delayKnown || state.FigureDelay == d;
  Check(delayKnown, "figure delay from the table");
  Check(state.CurrentStyle >= 1 && state.CurrentStyle <= 4, "current style");
  Check(state.ClearAfter == 0 ||
            (state.ClearAfter >= 10 && state.ClearAfter <= 320 && state.ClearAfter % 10 == 0),
        "clear frequency");
  return 0;
}
