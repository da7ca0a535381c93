// SPDX-License-Identifier: MIT
// orvi-trace: prints what the engine draws, call by call.
#include <iostream>
#include <string>
#include <vector>

#include "trace/trace_tool.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return orvi::RunTraceTool(args, std::cin, std::cout, std::cerr);
}
