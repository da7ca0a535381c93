// SPDX-License-Identifier: MIT
#include "trace/trace_writer.h"

#include <charconv>

namespace orvi {

// to_chars ignores the locale, so the decimal mark is a point; failure gives empty text.
std::string FormatSingle(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace orvi
