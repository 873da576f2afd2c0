#pragma once
// The program a Linux process runs, by its file name, as the client matcher compares it.

#include <string>

namespace kalvox::x11 {

// The file name of the process's program without its folder ("ClassicUO.bin.x86_64"); under Wine
// the Windows program's ("ClassicUO.exe"), not Wine's own loader, and under mono the assembly's
// it runs ("ClassicUO.exe"). Empty when the process is gone or cannot be read.
std::string processProgram(long processId, const std::string& procRoot = "/proc");

// The program's whole path on this system: the executable's, under mono the assembly's, under
// Wine the Windows program's through the prefix's drives (WINEPREFIX, else ~/.wine of the
// process's user). Empty when the process is gone or the path cannot be told.
std::string processProgramPath(long processId, const std::string& procRoot = "/proc");

// Whether the process is a Windows program that Wine runs (its program is one of Wine's loaders).
bool runsUnderWine(long processId, const std::string& procRoot = "/proc");

}  // namespace kalvox::x11
