// SPDX-License-Identifier: MIT
// orvi-trace: prints what the engine draws, call by call.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/version.h"
#include "trace_tool.h"

namespace {

// Answers help and version requests itself and passes everything else, wrong arguments included,
// to RunTraceTool with the three standard streams. That call's result becomes the exit status. The
// only other output made here is a notice on standard error.
constexpr const char* kUsage =
    "usage: orvi-trace figure KIND --from X,Y --to X,Y --rgb R,G,B [common options]\n"
    "       orvi-trace engine [--figures N] [--set KEY=TEXT]... [--tick0 T] [common options]\n"
    "       orvi-trace settings [--set KEY=TEXT]... [common options]\n"
    "       orvi-trace --help | --version\n"
    "\n"
    "Runs one figure kind, the engine or the settings read on a recording surface\n"
    "and prints every drawing call as one line.\n"
    "  figure KIND     kind 1 to 12 between two different points, in colour R,G,B\n"
    "  engine          the figure loop on a simulated clock, for N figures (10 when\n"
    "                  --figures is left off); --tick0 is the clock's first reading (0)\n"
    "  settings        the engine's reading of the five settings, and nothing drawn\n"
    "  --set KEY=TEXT  store TEXT under KEY before the run; keys not set are missing\n"
    "Common options:\n"
    "  --random FILE   the random draws, one number 0 <= r < 1 a line ('-': stdin)\n"
    "  --seed N        the program's generator seeded with N (1 when neither is given)\n"
    "  --divisor D     the scale divisor, 1 (full screen, the default) or 3 (preview)\n"
    "Exit status: 0 done, 2 a wrong command line, 3 the random file ran out.\n";

int Run(const std::vector<std::string>& args, bool stderrIsTerminal) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "orvi-trace " << orvi::kVersion << '\n';
    return 0;
  }
  // Someone typing the command sees how long the run will be; programs that
  // read the trace get standard error as they always did.
  if (!args.empty() && args[0] == "engine" &&
      std::find(args.begin(), args.end(), "--figures") == args.end() && stderrIsTerminal) {
    std::cerr << "orvi-trace: drawing 10 figures (--figures N for another count)\n";
  }
  return orvi::RunTraceTool(args, std::cin, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows has them, in UTF-16, and in UTF-8 for the tool, as on
// every other system: the ANSI code page cannot hold every file name. The random
// draws come through standard input as bytes, as they do elsewhere (in text mode a
// 0x1A would end them).
int wmain(int argc, wchar_t** argv) {
  std::ios::sync_with_stdio(false);
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), n, nullptr, nullptr);
    arg.pop_back();  // the terminating NUL
    args.push_back(std::move(arg));
  }
  return Run(args, _isatty(_fileno(stderr)) != 0);
}
#else
#if defined(__EMSCRIPTEN__)
// Under node every descriptor looks like a terminal to the C library: node knows.
EM_JS(int, StderrIsTerminal, (), { return require('tty').isatty(2) ? 1 : 0; });
#else
int StderrIsTerminal() { return isatty(STDERR_FILENO); }
#endif
int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return Run(std::vector<std::string>(argv + 1, argv + argc), StderrIsTerminal() != 0);
}
#endif
