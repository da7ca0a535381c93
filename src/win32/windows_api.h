// SPDX-License-Identifier: MIT
// <windows.h> for this program: without its old macros that clash with the
// engine's names (Yield would turn EnginePlatform::Yield into nothing).
#pragma once

#include <windows.h>

#undef Yield
