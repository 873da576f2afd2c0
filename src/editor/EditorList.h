#pragma once
// One of the editor's two lists: its entries and the one selected entry.

#include "LineList.h"

namespace kalvox::editor {

// The values the entry dialog's ListKind takes.
enum class ListKind : unsigned char { Speech = 1, Emote = 2 };

// What happened to a list's entries.
struct ListChange {
  enum class Kind { Reset, Appended, Replaced, Removed, Moved };
  Kind kind;
  std::size_t from = 0;  // the entry replaced, removed or moved
  std::size_t to = 0;    // where the moved entry ends
};

struct EditorList {
  LineList lines;
  int selected = -1;  // -1: no entry selected

  // Selects index when such an entry exists; otherwise the list is left without a selection.
  void select(long long index) {
    selected = index >= 0 && static_cast<std::size_t>(index) < lines.size() ? static_cast<int>(index) : -1;
  }
  void clear() {
    lines.clear();
    selected = -1;
  }
  bool hasSelection() const { return selected >= 0; }
};

}  // namespace kalvox::editor
