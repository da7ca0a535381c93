// SPDX-License-Identifier: MIT
// Writes a tool's output to the path a user named, taken byte for byte. A regular
// file, a new one or the file a symbolic link leads to is replaced atomically (a
// sibling written, flushed and renamed over it); a character device or a FIFO is
// written through, as a shell's redirection would; anything else is refused, so
// that nothing but a regular file is ever renamed over.
#pragma once

#include <string>
#include <string_view>

namespace orvi {

// Empty when the bytes were written, else why not.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace orvi
