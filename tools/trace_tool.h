// SPDX-License-Identifier: MIT
// orvi-trace: runs the engine, one figure kind or the settings read on a recording
// surface and prints every call. The command line and the output are an interface
// that other programs parse.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace orvi {

// Returns the exit status: 0 done, 2 bad command line or input, 3 random file ran out.
int RunTraceTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

// Reads the command line only: empty when it is good, else the line the tool would
// print before it exits 2 (without the tool's name).
std::string TraceArgumentsError(const std::vector<std::string>& args);

}  // namespace orvi
