// The editor's windows on Qt's offscreen platform: their layout, the wiring of their controls
// to the logic, and what only the windows do (typing limit, closing, dragging with the mouse).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "CaptionStrip.h"
#include "DraggableList.h"
#include "EingabeX.h"
#include "MacrobearbeitungX.h"
#include "Panel.h"
#include "Pictures.h"
#include "QtTestSupport.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

namespace kalvox {
namespace {

using Lines = std::vector<std::string>;
using ui::CaptionStrip;
using ui::DraggableList;

// Holds both windows over one shared state and one set of scripted dialogs. A test clicks real
// controls and then reads the lists, the state and the recorded message boxes.
class EditorWindows : public testing::Test {
 protected:
  // The two windows need each other. The entry dialog takes the editor in its constructor, but
  // does not exist yet when the editor is built, so the editor gets it here.
  EditorWindows() {
    state.Hauptformular.DataDir = dir.path();
    state.Hauptformular.MacroFile = "0";
    editor.setEingabe(&entry);
  }
  // Hiding a widget sends no close event, so a test that ends with Saved at 0 raises no question
  // here, after TearDown has already read the error boxes.
  ~EditorWindows() override { editor.hide(); }
  // Every general error box a test meets is one it expects and reads: an unscripted question, or
  // any other error that escapes a handler, fails the test.
  void TearDown() override { EXPECT_EQ(dialogs.takeErrorBoxes(), Lines{}) << "unexpected errors"; }

  // Searches by type and object name, so a control of another class counts as missing too. The
  // failed expectation records the name but does not stop the test: the caller then gets null.
  template <class T>
  T* control(QWidget& window, const char* name) {
    auto* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QToolButton* button(QWidget& window, const char* name) { return control<QToolButton>(window, name); }
  DraggableList* list(const char* name) { return control<DraggableList>(editor, name); }

  // Shows the editor on a macro file holding bytes.
  void openOn(const std::string& bytes) {
    // The path and the bytes must be in place before show(), because showing the editor is what
    // reads the file.
    state.Hauptformular.MacroFile = dir.file("Held.mpd");
    test::writeBytes(state.Hauptformular.MacroFile, bytes);
    editor.show();
  }

  // Clicks an editor button that shows the entry dialog, and works in the dialog meanwhile.
  void clickWithEntryDialog(const char* name, const std::function<void()>& inDialog) {
    // The click returns only after the dialog has closed, so the work in the dialog is queued
    // beforehand and runs in the dialog's own event loop. inDialog must therefore close the
    // dialog. ran stays false if the dialog was not visible when the timer fired, or if it never
    // fired.
    bool ran = false;
    QTimer::singleShot(0, &entry, [&] {
      ran = entry.isVisible();
      inDialog();
    });
    QTest::mouseClick(button(editor, name), Qt::LeftButton);
    EXPECT_TRUE(ran) << name;
  }

  // The order of these members matters: the windows are given state and dialogs, and entry is
  // given editor, so they come after them and are destroyed before them.
  test::TempDir dir;
  AppState state;
  test::ScriptedDialogs dialogs;
  TMacrobearbeitung editor{state, dialogs};
  TEingabe entry{state, dialogs, editor};
};

TEST_F(EditorWindows, EditorHasTheDesignedLayout) {
  editor.show();
  EXPECT_EQ(editor.size(), QSize(1018, 620));
  EXPECT_EQ(editor.minimumSize(), editor.maximumSize());
  struct Row {
    const char* name;
    int top, height;
  };
  // The rows stack without gaps over the full width: each top is the previous top plus its height,
  // as 16 + 39 = 55 for Panel2, and the last one ends at 422 + 198 = 620, the window's height.
  // Changing one height shifts the rows below it.
  const Row rows[] = {{"Panel1", 0, 16},    {"ToolBar1", 16, 39}, {"Panel2", 55, 29},   {"Panel3", 84, 16},
                      {"ToolBar2", 100, 39}, {"ListBox1", 139, 199}, {"Panel4", 338, 29}, {"Panel5", 367, 16},
                      {"ToolBar3", 383, 39}, {"ListBox2", 422, 198}};
  for (const auto& row : rows) {
    const auto* widget = control<QWidget>(editor, row.name);
    EXPECT_EQ(widget->geometry(), QRect(0, row.top, 1018, row.height)) << row.name;
  }
  EXPECT_EQ(control<ui::Panel>(editor, "Panel2")->text(), QStringLiteral("Sprache"));
  EXPECT_EQ(control<ui::Panel>(editor, "Panel2")->background(), QColor(152, 253, 134));
  EXPECT_EQ(control<ui::Panel>(editor, "Panel4")->text(), QStringLiteral("Emotes"));
  EXPECT_EQ(control<ui::Panel>(editor, "Panel4")->background(), QColor(140, 134, 253));
  EXPECT_EQ(button(editor, "ToolButton4")->size(), QSize(39, 38));
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("Bearbeitung der Macros"));
}

TEST_F(EditorWindows, ToolButtonsAre39By38WithTheirPicturesDrawnAt32Pixels) {
  editor.show();
  // The dialog is shown here without an editor button, so the test sets the two fields that adding
  // an entry would set.
  state.Eingabe.EditMode = 1;
  state.Eingabe.ListKind = 1;
  entry.show();
  using ui::Picture;
  struct Button {
    QWidget& window;
    const char* name;
    int left;
    Picture picture;
  };
  // Buttons stand edge to edge, 39 pixels apart, except ToolButton3: ToolButton2 ends at 78 + 39 =
  // 117 and 8 pixels stay free before 125. Both windows have a ToolButton1 and a ToolButton2,
  // hence the window in each row.
  const Button buttons[] = {
      {editor, "ToolButton10", 0, Picture::BlankPage},     {editor, "ToolButton1", 39, Picture::OrangeFolder},
      {editor, "ToolButton2", 78, Picture::FolderArrowDown}, {editor, "ToolButton3", 125, Picture::CloseCross},
      {editor, "ToolButton4", 0, Picture::GreenPlus},      {editor, "ToolButton5", 39, Picture::PageWithLines},
      {editor, "ToolButton6", 78, Picture::RedMinus},      {editor, "ToolButton7", 0, Picture::GreenPlus},
      {editor, "ToolButton8", 39, Picture::PageWithLines}, {editor, "ToolButton9", 78, Picture::RedMinus},
      {entry, "ToolButton1", 0, Picture::GreenTick},       {entry, "ToolButton2", 39, Picture::CloseCross},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.window.objectName().toStdString() + " " + b.name);
    auto& shown = *button(b.window, b.name);
    EXPECT_EQ(shown.geometry(), QRect(b.left, 0, 39, 38));  // in the 39-pixel bar
    // A 32-pixel picture centred in 39 by 38 leaves 7 and 6 pixels, halved and rounded down to 3
    // on both axes.
    EXPECT_EQ(test::placeOfPicture(shown, ui::picture(b.picture), 32), QPoint(3, 3));
  }
  EXPECT_EQ(control<QWidget>(entry, "ToolBar1")->geometry(), QRect(0, 16, 775, 39));
  entry.hide();
}

TEST_F(EditorWindows, HintsShowInTheStripOfTheirToolBarOnly) {
  editor.show();
  auto* top = control<CaptionStrip>(editor, "Panel1");
  auto* speech = control<CaptionStrip>(editor, "Panel3");
  auto* emote = control<CaptionStrip>(editor, "Panel5");
  struct Case {
    const char* button;
    CaptionStrip* strip;
    const char* hint;  // nullptr: no strip changes
  };
  // One button per kind of case suffices: ToolButton10 has no hint, the others write to the strip
  // of their own bar and must leave the other two strips empty.
  const Case cases[] = {
      {"ToolButton10", nullptr, nullptr},
      {"ToolButton1", top, "Macrodatei laden"},
      {"ToolButton3", top, "Abbruch"},
      {"ToolButton4", speech, "Neuen Sprachtext hinzufügen"},
      {"ToolButton6", speech, "Selektierten Sprachtext löschen"},
      {"ToolButton8", emote, "Selektiertes Emote ändern"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The event is sent straight to the button, so the test does not depend on where the mouse
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button(editor, c.button), &enter);
    for (auto* strip : {top, speech, emote}) {
      if (strip == c.strip) {
        EXPECT_EQ(strip->text(), QString::fromUtf8(" ") + QString::fromUtf8(c.hint));
        EXPECT_EQ(strip->background(), QColor(255, 255, 0));
      } else {
        EXPECT_EQ(strip->text(), QString());
      }
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button(editor, c.button), &leave);
    if (c.strip) {
      EXPECT_EQ(c.strip->text(), QString());
    }
    // The hint belongs in the strip alone; a tool tip would show it a second time.
    EXPECT_EQ(button(editor, c.button)->toolTip(), QString());
  }
}

TEST_F(EditorWindows, EntryDialogAddsAndChangesThroughTheLists) {
  openOn("A\r\n: winkt\r\n");
  // Adding to the speech list: the blanks typed around the word are trimmed on confirming, and the
  // new entry becomes the selected one.
  clickWithEntryDialog("ToolButton4", [&] {
    EXPECT_EQ(entry.windowTitle(), QString::fromUtf8("Hinzufügen eines Sprachtextes"));
    EXPECT_EQ(control<QLabel>(entry, "StaticText1")->text(), QStringLiteral(" Sprachtext:"));
    EXPECT_FALSE(control<QLabel>(entry, "Label1")->isVisible());
    auto* edit = control<QLineEdit>(entry, "Edit1");
    QTest::keyClicks(edit, QStringLiteral("  Gr"));
    edit->insert(QString::fromUtf8("üße"));  // typed through the keyboard map, which the test lacks
    QTest::keyClicks(edit, QStringLiteral("  "));
    QTest::mouseClick(button(entry, "ToolButton1"), Qt::LeftButton);
  });
  EXPECT_FALSE(entry.isVisible());
  // Lists hold Windows-1252 bytes, not UTF-8. The literal is split before the e, which would
  // otherwise be read as a further hex digit of \xDF.
  EXPECT_EQ(list("ListBox1")->lines().toStrings(), (Lines{"A", "Gr\xFC\xDF" "e"}));
  EXPECT_EQ(list("ListBox1")->selectedIndex(), 1);

  // Changes the emote that opening the file selected. The field shows it without its leading colon
  // and blank, and confirming puts them back: \": winkt\" is edited as \"winkt\" and stored as \":
  // nickt\".
  clickWithEntryDialog("ToolButton8", [&] {
    EXPECT_EQ(entry.windowTitle(), QString::fromUtf8("Ändern eines Emotetextes"));
    EXPECT_TRUE(control<QLabel>(entry, "Label1")->isVisible());
    auto* edit = control<QLineEdit>(entry, "Edit1");
    EXPECT_EQ(edit->text(), QStringLiteral("winkt"));
    edit->setText(QStringLiteral("nickt"));
    QTest::mouseClick(button(entry, "ToolButton1"), Qt::LeftButton);
  });
  EXPECT_EQ(list("ListBox2")->lines().toStrings(), (Lines{": nickt"}));
  EXPECT_EQ(state.Macrobearbeitung.Saved, 0);
}

// The limit applies to typing, not to what an entry already holds. A plain maximum length of 79 on
// the QLineEdit would cut the 100 characters as they are put in, and confirming would then shorten
// the entry.
TEST_F(EditorWindows, EntryDialogStopsTypingAt79AndKeepsLongerEntries) {
  const std::string longEntry(100, 'x');
  openOn(longEntry + "\r\n");
  clickWithEntryDialog("ToolButton5", [&] {
    auto* edit = control<QLineEdit>(entry, "Edit1");
    EXPECT_EQ(edit->text().size(), 100);  // put in whole
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Y);  // no room: the text stays as it is
    EXPECT_EQ(edit->text().size(), 100);
    edit->clear();
    // Of the 90 characters typed into the emptied field the last 11 are dropped.
    QTest::keyClicks(edit, QString(90, QLatin1Char('a')));
    EXPECT_EQ(edit->text(), QString(79, QLatin1Char('a')));
    QTest::mouseClick(button(entry, "ToolButton2"), Qt::LeftButton);  // cancel
  });
  EXPECT_EQ(list("ListBox1")->lines().toStrings(), (Lines{longEntry}));
  EXPECT_EQ(state.Macrobearbeitung.Saved, 1);
}

TEST_F(EditorWindows, EntryDialogRefusesACharacterAFileCannotHoldAndStaysOpen) {
  openOn("A\r\n");
  clickWithEntryDialog("ToolButton4", [&] {
    auto* edit = control<QLineEdit>(entry, "Edit1");
    // The smiley has no byte in Windows-1252. The refusal must keep the typed text, so the user
    // can correct it instead of typing it again.
    edit->setText(QString::fromUtf8("Hallo ☺"));
    QTest::mouseClick(button(entry, "ToolButton1"), Qt::LeftButton);
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(edit->text(), QString::fromUtf8("Hallo ☺"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
    QTest::keyClick(edit, Qt::Key_Escape);  // no key closes the dialog
    EXPECT_TRUE(entry.isVisible());
    // Neither the refusal nor Escape has ended the dialog, and the click that opened it waits for
    // its end.
    entry.close();
  });
  EXPECT_EQ(list("ListBox1")->lines().toStrings(), (Lines{"A"}));
}

TEST_F(EditorWindows, CloseQueryKeepsTheEditorOpenOnlyWhenTheWriteFails) {
  openOn("A\r\n");
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_TRUE(editor.isVisible());

  // Yes leads to the save dialog, whose answer lies in a folder that does not exist, so the write
  // fails. The error stops the closing and ends up in the error box, which the test must take
  // before TearDown looks for unexpected ones.
  state.Macrobearbeitung.Saved = 0;
  dialogs.answers = {MessageAnswer::Yes};
  dialogs.files = {dir.file("fehlt/neu.mpd")};
  QTest::mouseClick(button(editor, "ToolButton3"), Qt::LeftButton);
  EXPECT_TRUE(editor.isVisible());
  const auto errors = dialogs.takeErrorBoxes();
  ASSERT_EQ(errors.size(), 1u);
  // Compares only the beginning of the message; what follows the last blank is left open.
  EXPECT_EQ(errors[0].rfind("Datei \"" + dir.file("fehlt/neu.mpd") + "\" kann nicht erstellt werden. ", 0), 0u) << errors[0];

  // The failed write left Saved at 0, so the second click asks again, and No closes without
  // writing.
  dialogs.answers = {MessageAnswer::No};
  QTest::mouseClick(button(editor, "ToolButton3"), Qt::LeftButton);
  EXPECT_FALSE(editor.isVisible());
}

TEST_F(EditorWindows, DragMovesAnEntryOnlyPastTheThreshold) {
  openOn("A\r\nB\r\nC\r\nD\r\n");
  auto* listBox = list("ListBox1");
  QWidget* surface = listBox->viewport();
  // Row positions are asked from the view at each call, so they do not depend on the font or the
  // row height.
  const auto centre = [&](int row) { return listBox->visualRect(listBox->lineModel().index(row)).center(); };

  // Pressed on A, moved 4 pixels: a click, no drag.
  QTest::mousePress(surface, Qt::LeftButton, {}, centre(0));
  // Four pixels on each axis must stay a click, even though the two together make 8.
  QTest::mouseMove(surface, centre(0) + QPoint(4, 4));
  QTest::mouseRelease(surface, Qt::LeftButton, {}, centre(0) + QPoint(4, 4));
  EXPECT_EQ(listBox->lines().toStrings(), (Lines{"A", "B", "C", "D"}));
  EXPECT_EQ(state.Macrobearbeitung.Saved, 1);

  // Pressed on A, dragged onto C.
  QTest::mousePress(surface, Qt::LeftButton, {}, centre(0));
  // The first move gets past the threshold, the second picks the target. A is taken out, leaving
  // B, C, D, and put in at C's old index 2, which gives B, C, A, D with the selection still on A.
  QTest::mouseMove(surface, centre(0) + QPoint(0, 5));
  QTest::mouseMove(surface, centre(2));
  QTest::mouseRelease(surface, Qt::LeftButton, {}, centre(2));
  EXPECT_EQ(listBox->lines().toStrings(), (Lines{"B", "C", "A", "D"}));
  EXPECT_EQ(listBox->selectedIndex(), 2);
  EXPECT_EQ(state.Macrobearbeitung.Saved, 0);

  // Dragged onto the other list: refused.
  auto* emotes = list("ListBox2");
  QTest::mousePress(surface, Qt::LeftButton, {}, centre(0));
  QTest::mouseMove(surface, centre(0) + QPoint(0, 10));
  // The mouse events keep going to the list where the button was pressed, so the point over the
  // other list has to be expressed in the first list's coordinates.
  const QPoint overEmotes = surface->mapFromGlobal(emotes->viewport()->mapToGlobal(QPoint(20, 8)));
  QTest::mouseMove(surface, overEmotes);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, overEmotes);
  // A refused drop leaves both lists as the previous drag left them.
  EXPECT_EQ(listBox->lines().toStrings(), (Lines{"B", "C", "A", "D"}));
  EXPECT_TRUE(emotes->lines().empty());
}

}  // namespace
}  // namespace kalvox
