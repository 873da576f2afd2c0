/*
 * Finds the window in front and turns its title into Windows-1252 bytes. A UTF-8 title is decoded
 * one character at a time and mapped to the code page; a WM_NAME goes by its declared encoding,
 * and compound text passes through UTF-8 first. windowTitle asks the server for the properties,
 * while titleFromProperties takes bytes already read, and both end in the same converters.
 */
#include "WindowTitle.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string_view>

#include "TopLevelWindows.h"
#include "Win1252.h"
#include "XConnection.h"

namespace kalvox::x11 {
namespace {

// One UTF-8 character from pos, or nothing for a malformed sequence (pos then skips one byte).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  // A continuation byte (80..BF) cannot start a character, so it gets -1 and is refused.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return std::nullopt;
  // The mask keeps the lead's payload bits. For E2 82 AC, extra is 2 and the mask 0F: 2, then 82,
  // then 20AC.
  char32_t ch = lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is not consumed, so it starts the next character: E2 82 41
    // becomes "?A".
    if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
  }
  return ch;
}

// Characters the code page lacks become "?".
std::string utf8ToWin1252Replacing(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto ch = decodeUtf8(utf8, pos);
    const auto byte = ch ? unicodeToWin1252(*ch) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

std::string latin1ToWin1252(std::string_view latin1) {
  std::string out(latin1);
  // 80..9F are control characters in Latin-1 but letters and signs in Windows-1252.
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
  }
  return out;
}

// WM_NAME in whatever encoding the client chose (Latin-1, UTF-8 or compound text).
std::string legacyTitle(Display* display, const XTextProperty& property) {
  std::string title;
  const std::string_view bytes(reinterpret_cast<const char*>(property.value), property.nitems);
  if (property.encoding == XA_STRING) {
    title = latin1ToWin1252(bytes);
  } else if (property.encoding == XInternAtom(display, "UTF8_STRING", False)) {
    title = utf8ToWin1252Replacing(bytes);
  } else {
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted, and the list is still
    // filled; only negative values are errors.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list != nullptr) {
      if (count > 0) title = utf8ToWin1252Replacing(list[0]);
      XFreeStringList(list);
    }
  }
  return title;
}

std::string legacyTitle(Display* display, Window window) {
  XTextProperty property{};
  if (!XGetWMName(display, window, &property) || property.value == nullptr) return {};
  std::string title = legacyTitle(display, property);
  XFree(property.value);
  return title;
}

}  // namespace

Window foregroundWindow(Display* display) {
  const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  if (windowManagerSupports(display, activeWindow)) {
    const auto active = readCardinals(display, DefaultRootWindow(display), activeWindow, XA_WINDOW);
    // An empty property means no window is in front; the focus is not asked instead.
    return active.empty() ? None : active[0];
  }
  Window focus = None;
  int revertTo = 0;
  XGetInputFocus(display, &focus, &revertTo);
  // PointerRoot is a focus mode, not a window whose parents could be followed.
  if (focus == None || focus == PointerRoot) return None;
  const Window topLevel = topLevelOf(display, focus);
  return topLevel == None ? None : clientWindowOf(display, topLevel);
}

std::string windowTitle(Display* display, Window window) {
  if (window == None) return {};
  const auto netName = readBytes(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                 XInternAtom(display, "UTF8_STRING", False));
  // A _NET_WM_NAME that is present but empty still wins over WM_NAME.
  if (netName) return utf8ToWin1252Replacing(*netName);
  return legacyTitle(display, window);
}

std::string titleFromProperties(Display* display, const std::optional<std::string>& netWmName, Atom wmNameType,
                                std::string wmName) {
  if (netWmName) return utf8ToWin1252Replacing(*netWmName);
  if (wmNameType == None) return {};
  XTextProperty property{};
  // The property only borrows wmName's buffer, so nothing is passed to XFree here, unlike a value
  // from XGetWMName.
  property.value = reinterpret_cast<unsigned char*>(wmName.data());
  property.encoding = wmNameType;
  property.format = 8;
  property.nitems = wmName.size();
  return legacyTitle(display, property);
}

}  // namespace kalvox::x11
