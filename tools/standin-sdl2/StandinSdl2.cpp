// A stand-in for the game client built on SDL2, the toolkit of the native game clients, for the
// end-to-end tests: one window that records the text and the keys it receives to a file, in the
// same form as the Xlib stand-in (tools/standin-x11), so the same tests read both.
//
//   kalvox-standin-sdl2 --log FILE [--title TITLE] [--close-after N] [--hang-after N]
//                       [--no-ping] [--frame-ms N] [--program-class]
//
// The window's class comes from SDL_VIDEO_X11_WMCLASS, as with any SDL2 program (default "Ultima
// Online"; with --program-class SDL's own default, the program's file name). The other options
// mean what they mean for the Xlib stand-in:
// --title     the window title, UTF-8 (default "Ultima Online")
// --close-after N   closes the window and ends after N characters
// --hang-after N    stops reading input after N characters (0: as soon as it is ready)
// --no-ping         does not answer the window manager's ping (SDL answers it by default)
// --frame-ms N      a game loop: handles what arrived, then waits N ms before it looks again
//
// The log, one line per event:
//   ready          the window is shown and takes keys (always the first line)
//   key Escape     the Escape key;  key Return  the Return key (or keypad Enter)
//   char XX        a character of a text-input event: its Windows-1252 byte in two hex digits;
//                  the Tab and BackSpace keys as char 09 and char 08
//   char U+XXXX    a character that Windows-1252 lacks
//   key NAME       any other key that types no character (modifier keys are not recorded)

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "StandinLog.h"

namespace {

struct Options {
  std::string log;
  std::string title = "Ultima Online";
  long closeAfter = -1;
  long hangAfter = -1;
  bool ping = true;
  long frameMs = 0;
  bool programClass = false;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: kalvox-standin-sdl2 --log FILE [--title TITLE] [--close-after N] [--hang-after N] "
               "[--no-ping] [--frame-ms N] [--program-class]\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-ping") {
      options.ping = false;
      continue;
    }
    if (arg == "--program-class") {
      options.programClass = true;
      continue;
    }
    if (i + 1 >= argc) usage();
    const char* value = argv[++i];
    if (arg == "--log") options.log = value;
    else if (arg == "--title") options.title = value;
    else if (arg == "--close-after") options.closeAfter = std::atol(value);
    else if (arg == "--hang-after") options.hangAfter = std::atol(value);
    else if (arg == "--frame-ms") options.frameMs = std::atol(value);
    else usage();
  }
  if (options.log.empty()) usage();
  return options;
}

using kalvox::standin::characterLines;
using kalvox::standin::Log;

bool isModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
      return true;
    default:
      return false;
  }
}

// A key press as its log line: the keys that send no text-input event; the others are recorded
// from their text.
std::string keyLine(SDL_Keycode key, long& characters) {
  if (key == SDLK_ESCAPE) return "key Escape\n";
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return "key Return\n";
  if (key == SDLK_TAB) return characterLines("\t", characters);
  if (key == SDLK_BACKSPACE) return characterLines("\b", characters);
  // A key that types a character has that character as its keycode, or, where SDL's copy of the
  // keyboard map predates the character, a keycode without a name; an unknown key has none.
  const std::string name = SDL_GetKeyName(key);
  if (key == SDLK_UNKNOWN || isModifier(key) || !(key & SDLK_SCANCODE_MASK) || name.empty()) return {};
  return "key " + name + "\n";
}

// A frame, as a game draws: a window that never draws stays off screen under a compositor that
// shows a surface only once it has content (sway).
void draw(SDL_Window* window) {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
  }
}

[[noreturn]] void hang() {
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  Log log(options.log);

  // A game client on the X server (Xwayland in a Wayland session), as the game's own are.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!options.programClass) setenv("SDL_VIDEO_X11_WMCLASS", "Ultima Online", 0);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, options.ping ? "1" : "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kalvox-standin-sdl2: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), 100, 100, 320, 120, SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    std::fprintf(stderr, "kalvox-standin-sdl2: %s\n", SDL_GetError());
    return 1;
  }
  SDL_StartTextInput();

  long characters = 0;
  bool shown = false;
  for (;;) {
    SDL_Event event;
    if (options.frameMs > 0) {
      if (!SDL_PollEvent(&event)) {
        SDL_Delay(static_cast<Uint32>(options.frameMs));
        continue;
      }
    } else if (!SDL_WaitEvent(&event)) {
      continue;
    }
    std::string lines;
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      draw(window);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN && !shown) {
      shown = true;
      draw(window);
      log.write("ready\n");
      if (options.hangAfter == 0) hang();
    } else if (event.type == SDL_KEYDOWN) {
      lines = keyLine(event.key.keysym.sym, characters);
    } else if (event.type == SDL_TEXTINPUT) {
      lines = characterLines(event.text.text, characters);
    }
    if (!lines.empty()) log.write(lines);
    if (options.closeAfter >= 0 && characters >= options.closeAfter) break;
    if (options.hangAfter > 0 && characters >= options.hangAfter) hang();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
