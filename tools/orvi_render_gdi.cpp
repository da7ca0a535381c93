// SPDX-License-Identifier: MIT
// orvi-render.exe: orvi-render on the GDI surface, for Windows (and Wine), writing
// a BMP. Takes the same options, so that a seeded run can be drawn by both
// surfaces and the pictures set side by side. Needs no window.
#include "win32/windows_api.h"

#include <shellapi.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/version.h"
#include "render_run.h"
#include "win32/gdi_surface.h"
#include "win32/registry_store.h"

namespace {

std::string Narrow(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n - 1));
  return s;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The surface's bitmap as a 24-bit BMP file, rows bottom up, as every reader takes it.
bool BitmapFile(orvi::GdiSurface& surface, std::vector<std::uint8_t>& out) {
  const int w = surface.Width(), h = surface.Height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up, as the file keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const std::uint32_t row = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t pixels = row * static_cast<std::uint32_t>(h);
  out.clear();
  out.reserve(54 + pixels);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixels);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, pixels);
  Put32(out, 3780);  // 96 dots per inch
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  out.resize(54 + pixels);
  GdiFlush();
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(surface.MemoryDc(), OBJ_BITMAP));
  return GetDIBits(surface.MemoryDc(), bitmap, 0, static_cast<UINT>(h), out.data() + 54, &info,
                   DIB_RGB_COLORS) == h;
}

// Written beside the target and renamed over it, so that a failed write leaves the
// file that was there.
bool WriteFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  const std::wstring part = path + L".part" + std::to_wstring(GetCurrentProcessId());
  HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (ok && MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(part.c_str());
  return false;
}

}  // namespace

int main() {
  // The command line as Windows holds it: names outside the ANSI code page stay whole.
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  std::wstring output;
  for (int i = 1; argv && i < argc; ++i) {
    args.push_back(Narrow(argv[i]));
    if (i + 1 < argc && std::wstring(argv[i]) == L"-o") output = argv[i + 1];
  }
  if (argv) LocalFree(argv);

  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << orvi::RenderUsage("orvi-render.exe", "BMP");
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "orvi-render.exe " << orvi::kVersion << '\n';
    return 0;
  }
  orvi::RenderOptions o;
  try {
    o = orvi::ParseRenderOptions(args, "BMP");
    if (o.recordSeconds) throw orvi::UsageError("--record is orvi-render's, on Linux");
  } catch (const orvi::UsageError& u) {
    std::cerr << "orvi-render.exe: " << u.what() << '\n';
    return 2;
  }

  orvi::RegistryStore registry;
  std::ostream* log = o.log ? &std::cout : nullptr;
  orvi::ExtentLog<orvi::GdiSurface> surface(log, o.width, o.height);
  orvi::DrawRun(surface, o, &registry, log);

  std::vector<std::uint8_t> bytes;
  if (!BitmapFile(surface, bytes) || !WriteFile(output, bytes)) {
    std::cerr << "orvi-render.exe: cannot write " << orvi::Quoted(o.output) << "\n";
    return 1;
  }
  std::cout << o.output << '\n';
  return 0;
}
