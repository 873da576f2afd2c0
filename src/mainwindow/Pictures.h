#pragma once
// Every picture of the program, drawn as vector shapes so that each is crisp at any size and
// screen scaling: the main window's nine tool-bar images, the editor's and the entry dialog's,
// and the program icon.

#include <QIcon>

namespace kalvox::ui {

enum class Picture {
  // The main window's image list, indexes 0 to 8.
  FolderArrowDown,  // 0: yellow folder with a blue arrow pointing down (also the editor's save)
  LetterS,          // 1: black letter S
  LetterE,          // 2: green letter E
  LetterT,          // 3: green letter T
  LetterN,          // 4: red letter N
  LetterSRed,       // 5: red letter S
  LetterF,          // 6: red letter F
  QuestionMark,     // 7: blue question mark
  CloseCross,       // 8: red square with a white cross (also the editor's and dialog's cancel)
  // The editor's.
  BlankPage,      // new list
  OrangeFolder,   // load
  GreenPlus,      // add
  PageWithLines,  // change
  RedMinus,       // delete
  // The entry dialog's.
  GreenTick,  // green circle with a white tick: save
  // A pale blue speech bubble with a small standing figure in it.
  ProgramIcon,
};

QIcon picture(Picture which);

// The main window's image list: picture index 0 to 8.
QIcon mainWindowImage(int index);

inline QIcon programIcon() { return picture(Picture::ProgramIcon); }

}  // namespace kalvox::ui
