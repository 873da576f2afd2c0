#pragma once
// What the client matcher knows of a top-level window.

#include <cstdint>
#include <string>

namespace kalvox {

// A top-level window; 0 is no window.
using WindowHandle = std::uintptr_t;

struct TopLevelWindow {
  WindowHandle handle = 0;
  // Windows: the window class. X11: the class string of WM_CLASS.
  std::string className{};
  // X11: the instance string of WM_CLASS (often the program's name); empty on Windows.
  std::string instanceName{};
  // Windows-1252 bytes.
  std::string title{};
  // The file name of the program that owns the window, without its folder ("ClassicUO.exe");
  // empty when it cannot be told.
  std::string program{};
  // The owning program's whole path, for finding the client's own settings beside it; empty
  // when it cannot be told. Under Wine the path on this system, not the Windows one.
  std::string programPath{};
};

}  // namespace kalvox
