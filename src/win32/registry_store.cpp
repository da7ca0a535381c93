// SPDX-License-Identifier: MIT
#include "win32/registry_store.h"

#include <vector>

namespace orvi {

// Keeps texts as REG_SZ values under root_, in a key whose path KeyPath builds for reading,
// writing and error messages alike. Get returns nullopt when the key cannot be opened, and
// kNotAText for a value that is there but is not a usable text. Set goes through SetAll, so both
// report a failure with the message from Refusal. Each call opens its own key handle and closes it
// before returning.
RegistryStore::RegistryStore(HKEY root, std::string base) : root_(root), base_(std::move(base)) {}

std::string RegistryStore::KeyPath(std::string_view app, std::string_view section) const {
  std::string path = base_;
  // With base "A", app "B" and section "C" the path is A\B\C; an empty base gives B\C, with no
  // leading backslash.
  if (!path.empty()) path += '\\';
  path += app;
  path += '\\';
  path += section;
  return path;
}

std::optional<std::string> RegistryStore::Get(std::string_view app, std::string_view section,
                                              std::string_view key) {
  HKEY hkey = nullptr;
  if (RegOpenKeyExA(root_, KeyPath(app, section).c_str(), 0, KEY_QUERY_VALUE, &hkey) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::string name(key);
  DWORD type = 0, size = 0;
  LONG status = RegQueryValueExA(hkey, name.c_str(), nullptr, &type, nullptr, &size);
  std::optional<std::string> result;
  if (status == ERROR_SUCCESS) {
    // The stored size normally counts the closing NUL, hence the + 1: a text of exactly
    // kLongestText characters still passes.
    if (type != REG_SZ || size > kLongestText + 1) {
      result = std::string(kNotAText);
    } else {
      // One byte more than the value, so the NUL set below has room: three bytes "abc" stored
      // without one give size 3, and data[3] ends the text.
      std::vector<char> data(size + 1, '\0');
      DWORD got = size;
      status = RegQueryValueExA(hkey, name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &got);
      if (status != ERROR_SUCCESS || type != REG_SZ) {
        // Changed under our feet, grown or retyped: not a text to trust.
        result = std::string(kNotAText);
      } else {
        // The stored bytes need not end with a NUL, or may hold one early.
        data[std::min<std::size_t>(got, size)] = '\0';
        result = std::string(data.data());
      }
    }
  } else if (status == ERROR_MORE_DATA) {
    result = std::string(kNotAText);
  }
  RegCloseKey(hkey);
  return result;
}

WriteResult RegistryStore::Set(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view text) {
  const StoreWrite one{key, text};
  return SetAll(app, section, std::span<const StoreWrite>(&one, 1));
}

std::string RegistryStore::Refusal(std::string_view app, std::string_view section,
                                   LONG status) const {
  std::string why = "Windows did not let the key " + KeyPath(app, section) + " be written";
  char text[512] = {};
  const DWORD n =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(status), 0, text, sizeof text, nullptr);
  std::string said(text, n);
  // System messages usually end in a full stop and a line break, which would sit badly inside the
  // brackets. If FormatMessageA fails, n is 0 and the bare error number is used.
  while (!said.empty() &&
         (said.back() == '\n' || said.back() == '\r' || said.back() == '.' || said.back() == ' ')) {
    said.pop_back();
  }
  why += said.empty() ? " (error " + std::to_string(status) + ")" : " (" + said + ")";
  return why;
}

WriteResult RegistryStore::SetAll(std::string_view app, std::string_view section,
                                  std::span<const StoreWrite> writes) {
  HKEY hkey = nullptr;
  const LONG opened =
      RegCreateKeyExA(root_, KeyPath(app, section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &hkey, nullptr);
  if (opened != ERROR_SUCCESS) return WriteResult::NotKept(Refusal(app, section, opened));
  WriteResult result = WriteResult::Kept();
  // The first failure ends the loop; values set before it stay written.
  for (const StoreWrite& w : writes) {
    const std::string name(w.key), value(w.text);
    const LONG set =
        RegSetValueExA(hkey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    if (set != ERROR_SUCCESS) {
      result = WriteResult::NotKept(Refusal(app, section, set));
      break;
    }
  }
  RegCloseKey(hkey);
  return result;
}

}  // namespace orvi
