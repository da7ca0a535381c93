// SPDX-License-Identifier: MIT
#include "rules/saver_rules.h"

namespace orvi {

// Holds the saver's decisions as functions of their arguments alone, so the caller keeps the state
// and stores what comes back. Bytes are joined lowest first: {1, 0} gives 1 and turns the password
// on, {0, 1} gives 256 and does not, and an empty value gives 0.
bool PasswordOnFrom(const RegistryValue& value) {
  if (!value || value->size() > 4) return false;
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < value->size(); ++i) {
    n |= static_cast<std::uint32_t>((*value)[i]) << (8 * i);
  }
  return n == 1;
}

SaverState NextSaverState(SaverState state, SaverEvent event) {
  using S = SaverState;
  switch (event) {
    case SaverEvent::Load:
      return state == S::Created ? S::Loaded : state;
    case SaverEvent::EngineStarted:
      // One engine per window; the password dialog may let an activation through.
      if (state == S::Loaded) return S::Drawing;
      if (state == S::Checking) return S::CheckingDrawing;
      return state;
    case SaverEvent::CheckStarted:
      if (state == S::Loaded) return S::Checking;
      if (state == S::Drawing) return S::CheckingDrawing;
      return state;
    case SaverEvent::CheckEnded:
      if (state == S::Checking) return S::Loaded;
      if (state == S::CheckingDrawing) return S::Drawing;
      return state;
    // Taken from every state, even before a load; no event leads out of Finished.
    case SaverEvent::Unload:
      return S::Finished;
  }
  return state;
}

}  // namespace orvi
