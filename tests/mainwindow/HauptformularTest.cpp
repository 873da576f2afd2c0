#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "HauptformularX.h"
#include "Options.h"
#include "Pictures.h"
#include "QtTestSupport.h"
#include "RecordingWindowSystem.h"
#include "TempDir.h"

namespace kalvox {
namespace {

using test::readBytes;
using test::writeBytes;

// The real window on Qt's offscreen platform, with a temporary data folder.
class Hauptformular : public testing::Test {
 protected:
  Hauptformular() {
    // Set before any window exists, because the window is not handed a data folder. The variable
    // outlives the test, but the next fixture overwrites it with its own folder.
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    std::filesystem::create_directories(dataDir());
    macroFile = dir.file("Held.mpd");
    // Single-byte text, not UTF-8. The literal is split after \xDF because the following e is a
    // hex digit and would be read as part of the escape.
    writeBytes(macroFile, "Hallo\r\n: winkt\r\nGr\xFC\xDF" "e \x80\r\n");
    windowSystem.windowsByClass = {{"Ultima Online", 7}};
  }
  // Every general error box a test meets is one it expects and reads.
  void TearDown() override { EXPECT_EQ(dialogs.takeErrorBoxes(), std::vector<std::string>{}) << "unexpected errors"; }
  std::string dataDir() const { return dir.path() + "Kalvox/"; }
  void start(const std::string& options) {
    writeBytes(optionsFilePath(dataDir()), options);
    window = std::make_unique<THauptformular>(state, dialogs, windowSystem);
    window->show();
    // Sizes are checked with the frame included, so wait until it is there. A failed assertion
    // leaves only start(), and the test body runs on.
    ASSERT_TRUE(test::processEventsUntil([&] { return window->frame().framed(); }));
  }
  std::string typed() const {
    for (const auto& call : windowSystem.calls) {
      // Finds the first text typed into window 7, passing over the Escape character typed ahead of
      // it. The opening part up to the quote is 8 characters and the closing quote one more: a
      // call of 14 characters holding Hallo gives substr(8, 5).
      if (call.rfind("type 7 \"\x1b", 0) != 0 && call.rfind("type 7", 0) == 0) return call.substr(8, call.size() - 9);
    }
    return "(nothing typed)";
  }
  void doubleClickLine(int index) {
    // visualRect() answers in viewport coordinates, so the mouse events go to the viewport and not
    // to the list box around it.
    const QRect line = window->ListBox1->visualRect(window->ListBox1->lineModel().index(index));
    QTest::mouseClick(window->ListBox1->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(window->ListBox1->viewport(), Qt::LeftButton, {}, line.center());
  }

  test::TempDir dir;
  std::string macroFile;
  AppState state;
  test::ScriptedDialogs dialogs;
  test::RecordingWindowSystem windowSystem;
  // Declared last and so destroyed first, while the dialogs and the window system it uses still
  // exist.
  std::unique_ptr<THauptformular> window;
};

TEST_F(Hauptformular, IsANarrowTopmostWindowWithoutMaximiseButton) {
  start("Dateiname|0\r\n");
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Kalvox 5.2"));
  const auto flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window->parentWidget(), nullptr) << "a window of its own, with its own task-bar entry";
  // The options name no size, so the window takes the least one, 301 by 175 with its frame.
  EXPECT_EQ(window->frameGeometry().size(), QSize(301, 175));
  EXPECT_TRUE(window->Timer1->isSingleShot());
  EXPECT_EQ(window->Timer1->interval(), 500);
  EXPECT_TRUE(window->Timer1->isActive());
  EXPECT_TRUE(window->ToolButton5->isChecked());
  EXPECT_TRUE(window->ToolButton6->isChecked());
}

TEST_F(Hauptformular, ToolBarRowsButtonsWithTwentyPixelPicturesAndSeparatorsBetweenTheGroups) {
  start("Dateiname|0\r\n");
  struct Control {
    QWidget* widget;
    int left;
    int picture;  // in the image list; -1 for a separator
  };
  // Each control starts where the one before it ends, a button taking 28 pixels and a separator 8:
  // 0 + 28 = 28, 28 + 8 = 36, 36 + 28 = 64.
  const Control row[] = {
      {window->ToolButton1, 0, 0},     {window->ToolButton101, 28, -1},  {window->ToolButton3, 36, 1},
      {window->ToolButton102, 64, -1}, {window->ToolButton4, 72, 2},     {window->ToolButton5, 100, 3},
      {window->ToolButton103, 128, -1}, {window->ToolButton6, 136, 4},   {window->ToolButton7, 164, 5},
      {window->ToolButton8, 192, 6},   {window->ToolButton104, 220, -1}, {window->ToolButton9, 228, 7},
      {window->ToolButton10, 256, 8}};
  for (const auto& control : row) {
    SCOPED_TRACE(control.widget->objectName().toStdString());
    EXPECT_EQ(control.widget->parentWidget(), window->ToolBar1);
    if (control.picture < 0) {
      EXPECT_EQ(control.widget->geometry(), QRect(control.left, 0, 8, 30));  // the bar's whole height
      continue;
    }
    // Buttons are centred in the 30-pixel bar, their pictures drawn at 20 pixels centred in them.
    EXPECT_EQ(control.widget->geometry(), QRect(control.left, 1, 28, 28));
    auto& button = *qobject_cast<QToolButton*>(control.widget);
    // (28 - 20) / 2 leaves 4 pixels on each side of the picture.
    EXPECT_EQ(test::placeOfPicture(button, ui::mainWindowImage(control.picture), 20), QPoint(4, 4));
  }
  // QWidget's own width is that of the client area, without the frame.
  EXPECT_EQ(window->ToolBar1->geometry(), QRect(0, 16, window->QWidget::width(), 30));
}

TEST_F(Hauptformular, ShowsTheStoredFileAndSendsTheDoubleClickedLine) {
  start("Dateiname|" + macroFile + "\r\n");
  EXPECT_EQ(window->Panel3->text(), QStringLiteral("Held.mpd"));
  // The line ": winkt" is missing here because it belongs to the emote view.
  EXPECT_EQ(window->ListBox1->lines().toStrings(), (std::vector<std::string>{"Hallo", "Gr\xFC\xDF" "e \x80"}));

  window->ToolButton7->click();  // shouted
  doubleClickLine(1);
  EXPECT_EQ(typed(), "! Gr\xFC\xDF" "e \x80");

  // typed() returns the first text it finds, so the earlier calls have to go before the next send.
  windowSystem.calls.clear();
  window->ToolButton4->click();  // the emote view, whatever the mode
  EXPECT_TRUE(window->ToolButton7->isChecked());
  doubleClickLine(0);
  EXPECT_EQ(typed(), ": winkt");

  windowSystem.calls.clear();
  // Shouted is still switched on, yet the command goes out without the "! " prefix.
  window->ToolButton3->click();
  EXPECT_EQ(typed(), ".sound");
}

TEST_F(Hauptformular, DoubleClickOnAnEmptyListReportsTheListIndexError) {
  start("Dateiname|0\r\n");
  // The error ends in the handler: unwinding through Qt's frames would fail the test instead.
  QTest::mouseDClick(window->ListBox1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  // The maximum named is the line count less one, hence -1 for an empty list.
  EXPECT_EQ(dialogs.takeErrorBoxes(), std::vector<std::string>{"Listenindex \xFC" "berschreitet das Maximum (-1)"});
  EXPECT_TRUE(windowSystem.calls.empty());
}

TEST_F(Hauptformular, HoveringAButtonShowsItsHintInTheTopStrip) {
  start("Dateiname|0\r\n");
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QApplication::sendEvent(window->ToolButton8, &enter);
  EXPECT_EQ(window->Panel1->text(), QString::fromUtf8(" Text flüsternd ausgeben"));
  QApplication::sendEvent(window->ToolButton8, &leave);
  QApplication::sendEvent(window->ToolButton10, &enter);
  EXPECT_EQ(window->Panel1->text(), QString::fromUtf8(" Programm schließen"));
}

TEST_F(Hauptformular, EditorIsModalWithTheTimerOffAndTheListIsReloadedAfter) {
  start("Dateiname|" + macroFile + "\r\n");
  // Created after the window, the dialog is destroyed before it and leaves its parent's children
  // in time; otherwise the parent would delete an object on the stack.
  QDialog editor(window.get());
  bool timerWasActive = true;
  window->setEditor(&editor);
  // The click below does not return while the editor is open, so this is queued beforehand and
  // runs in the editor's own event loop. Without accept() the test would hang there.
  QTimer::singleShot(0, &editor, [&] {
    timerWasActive = window->Timer1->isActive();
    writeBytes(macroFile, "Neu\r\n");
    editor.accept();
  });
  window->ToolButton1->click();
  EXPECT_FALSE(timerWasActive);
  EXPECT_TRUE(window->Timer1->isActive());
  EXPECT_EQ(window->ListBox1->lines().toStrings(), std::vector<std::string>{"Neu"});
}

TEST_F(Hauptformular, StartUpThatFailsStillShowsTheWindowAndReportsTheError) {
  // An options file that exists but cannot be read, even by root.
  if (!std::filesystem::is_regular_file("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  // start() is not used here, since it would write the options file itself.
  std::filesystem::create_symlink("/proc/self/mem", optionsFilePath(dataDir()));
  window = std::make_unique<THauptformular>(state, dialogs, windowSystem);
  window->show();
  EXPECT_TRUE(window->isVisible());
  const auto errors = dialogs.takeErrorBoxes();
  ASSERT_EQ(errors.size(), 1u);
  // Only the beginning is compared; what follows it is left open.
  EXPECT_EQ(errors[0].rfind("Datei " + optionsFilePath(dataDir()) + " kann nicht ge\xF6" "ffnet werden. ", 0), 0u)
      << errors[0];
  EXPECT_TRUE(window->Timer1->isActive());
}

TEST_F(Hauptformular, CloseWritesTheSettingsOrStaysOpenWhenItCannot) {
  start("X|40\r\nY|30\r\nBreite|320\r\nH\xF6he|400\r\nDateiname|" + macroFile + "\r\n");
  std::filesystem::remove(optionsFilePath(dataDir()));
  // The stored values have been read by now, so a folder under the file's name disturbs only the
  // writing.
  std::filesystem::create_directory(optionsFilePath(dataDir()));  // in the way of the file
  window->ToolButton10->click();
  EXPECT_TRUE(window->isVisible());
  const auto errors = dialogs.takeErrorBoxes();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(optionsFilePath(dataDir())), std::string::npos) << errors[0];

  std::filesystem::remove(optionsFilePath(dataDir()));
  // The second click tries again with the way clear. The old file is gone, so the bytes compared
  // below can only have been written by this close.
  window->ToolButton10->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(readBytes(optionsFilePath(dataDir())),
            "X|40\r\nY|30\r\nBreite|320\r\nH\xF6he|400\r\nDateiname|" + macroFile + "\r\n");
}

}  // namespace
}  // namespace kalvox
