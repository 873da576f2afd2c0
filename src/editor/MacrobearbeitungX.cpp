/*
 * Builds the macro editor's window and passes clicks, drags, hovers and the close query to their
 * handlers through run, so an escaping error ends in the general error box. Most handlers create a
 * Handling first: it copies the selected rows into logic_ and, at the end of the handler, copies
 * caption and selections back. Changed entries take another way: logic_ calls listChanged while it
 * works, and followChange repeats that change in the list's rows. The controls are created once,
 * by whichever comes first of a show, a list change or a Handling; until then the control pointers
 * are null.
 */
#include "MacrobearbeitungX.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "CaptionStrip.h"
#include "DraggableList.h"
#include "EditorTexts.h"
#include "EingabeX.h"
#include "Fonts.h"
#include "Look.h"
#include "Panel.h"
#include "Pictures.h"
#include "QtText.h"
#include "ScreenCentre.h"
#include "ToolButtons.h"
#include "Win1252.h"

using kalvox::editor::ListChange;
using kalvox::editor::ListKind;
using kalvox::ui::Picture;
using kalvox::ui::picture;

namespace {

namespace layout = kalvox::look::editor;
constexpr int kClientWidth = layout::kClientWidth;
constexpr int kClientHeight = layout::kClientHeight;
constexpr int kHeadingHeight = layout::kHeadingHeight;
constexpr int kToolBarHeight = layout::kToolBarHeight;
constexpr int kSpeechListHeight = layout::kSpeechListHeight;
const QSize kButtonSize(layout::kButtonWidth, layout::kButtonHeight);
constexpr int kImageSize = layout::kImageSize;

QColor colour(kalvox::look::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }
const QColor kSpeechHeading = colour(layout::kSpeechHeading);
const QColor kEmoteHeading = colour(layout::kEmoteHeading);

}  // namespace

// Declare it before the call into logic_: its destructor then runs after that call, on a normal
// return and while an error unwinds alike.
class TMacrobearbeitung::Handling {
 public:
  explicit Handling(TMacrobearbeitung& window) : window_(window) {
    window_.buildControls();  // a close query may come before the first show
    // A click on a row does not reach logic_ by itself, so the list boxes hold the newest
    // selection. Without this step, remove or drop would act on the row that was selected when the
    // previous handler ended.
    for (auto kind : {ListKind::Speech, ListKind::Emote}) {
      window_.logic_.select(kind, window_.listBox(kind)->selectedIndex());
    }
  }
  // The rows already match logic_ here, because followChange ran during the call, so the selected
  // index fits them.
  ~Handling() {
    window_.setWindowTitle(kalvox::ui::fromWin1252(window_.logic_.caption()));
    for (auto kind : {ListKind::Speech, ListKind::Emote}) {
      window_.listBox(kind)->setSelectedIndex(window_.logic_.list(kind).selected);
    }
  }
  // A copy would write caption and selections back a second time, at its own end.
  Handling(const Handling&) = delete;
  Handling& operator=(const Handling&) = delete;

 private:
  TMacrobearbeitung& window_;
};

// Creates no controls, only the window frame and the callbacks of logic_. The callbacks may
// capture this, since logic_ is a member and ends with the window.
TMacrobearbeitung::TMacrobearbeitung(kalvox::AppState& state, kalvox::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), logic_(state, dialogs) {
  setObjectName(QStringLiteral("Macrobearbeitung"));
  kalvox::ui::makeFixedDialog(*this, kClientWidth, kClientHeight);
  setFont(kalvox::ui::tahoma(kalvox::ui::kFormFontPixels));
  setWindowTitle(QString::fromLatin1(kalvox::editor::texts::kCaption));
  // The outer emptyMainWindow is looked up at each call, so the main window may set it after this
  // constructor has run.
  logic_.emptyMainWindow = [this] {
    if (emptyMainWindow) emptyMainWindow();
  };
  // exec() returns only when the entry dialog has closed. The Handling of the add or change
  // handler therefore still exists while the dialog confirms its text, and shows the resulting
  // selection afterwards. Without an entry dialog set, the call does nothing.
  logic_.showEntryDialog = [this] {
    if (eingabe_ != nullptr) eingabe_->exec();
  };
  logic_.listChanged = [this](ListKind kind, const ListChange& change) { followChange(kind, change); };
}

void TMacrobearbeitung::setEingabe(TEingabe* eingabe) { eingabe_ = eingabe; }

// ListBox1 doubles as the mark that the controls exist, so later calls return at once. The
// handlers are connected second because they need the pointers createControls fills in.
void TMacrobearbeitung::buildControls() {
  if (ListBox1 != nullptr) return;
  createControls();
  connectHandlers();
}

// The strip, heading, bar and list helpers each append to the column, so the order of the calls
// below is the window's layout from top to bottom. Reordering them moves the controls.
void TMacrobearbeitung::createControls() {
  using namespace kalvox::ui;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto strip = [&](const char* name) {
    auto* panel = new CaptionStrip(this);
    panel->setObjectName(QString::fromLatin1(name));
    column->addWidget(panel);
    return panel;
  };
  auto heading = [&](const char* name, const char* caption, const QColor& colour) {
    auto* panel = new Panel(kHeadingHeight, Qt::AlignHCenter, this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setText(QString::fromLatin1(caption));
    panel->setBackground(colour);
    column->addWidget(panel);
    return panel;
  };
  auto bar = [&](const char* name) {
    auto* toolBar = makeToolBar(QString::fromLatin1(name), kToolBarHeight, this);
    column->addWidget(toolBar);
    return toolBar;
  };
  auto button = [&](ToolBar* toolBar, const char* name, Picture image) {
    return addToolButton(toolBar, QString::fromLatin1(name), picture(image), kButtonSize, kImageSize);
  };
  auto list = [&](const char* name) {
    auto* box = new DraggableList(this);
    box->setObjectName(QString::fromLatin1(name));
    column->addWidget(box);
    return box;
  };

  Panel1 = strip("Panel1");
  ToolBar1 = bar("ToolBar1");
  ToolButton10 = button(ToolBar1, "ToolButton10", Picture::BlankPage);
  ToolButton1 = button(ToolBar1, "ToolButton1", Picture::OrangeFolder);
  ToolButton2 = button(ToolBar1, "ToolButton2", Picture::FolderArrowDown);
  addSeparator(ToolBar1, QStringLiteral("ToolBar1Separator"));
  ToolButton3 = button(ToolBar1, "ToolButton3", Picture::CloseCross);

  // Two constants share this name: the one in texts is the caption, the unqualified one is the
  // colour above. data() passes a bare pointer, so the caption has to end in a NUL for fromLatin1
  // to find its end.
  Panel2 = heading("Panel2", kalvox::editor::texts::kSpeechHeading.data(), kSpeechHeading);
  Panel3 = strip("Panel3");
  ToolBar2 = bar("ToolBar2");
  ToolButton4 = button(ToolBar2, "ToolButton4", Picture::GreenPlus);
  ToolButton5 = button(ToolBar2, "ToolButton5", Picture::PageWithLines);
  ToolButton6 = button(ToolBar2, "ToolButton6", Picture::RedMinus);
  ListBox1 = list("ListBox1");
  // With this height fixed, the column has only ListBox2 to give the remaining space to.
  ListBox1->setFixedHeight(kSpeechListHeight);

  Panel4 = heading("Panel4", kalvox::editor::texts::kEmoteHeading.data(), kEmoteHeading);
  Panel5 = strip("Panel5");
  ToolBar3 = bar("ToolBar3");
  ToolButton7 = button(ToolBar3, "ToolButton7", Picture::GreenPlus);
  ToolButton8 = button(ToolBar3, "ToolButton8", Picture::PageWithLines);
  ToolButton9 = button(ToolBar3, "ToolButton9", Picture::RedMinus);
  ListBox2 = list("ListBox2");  // takes the rest

  // ToolButton10 ("Eine neue Liste anlegen") has no hover handlers: pointing at it leaves the
  // strip as it is.
  using kalvox::editor::texts::editorButtonHint;
  // Each strip watches buttons of the bar directly below it. The hint number is the number in the
  // button's name, so a renumbered button needs its hint changed too.
  Panel1->watch(ToolButton1, editorButtonHint(1));
  Panel1->watch(ToolButton2, editorButtonHint(2));
  Panel1->watch(ToolButton3, editorButtonHint(3));
  Panel3->watch(ToolButton4, editorButtonHint(4));
  Panel3->watch(ToolButton5, editorButtonHint(5));
  Panel3->watch(ToolButton6, editorButtonHint(6));
  Panel5->watch(ToolButton7, editorButtonHint(7));
  Panel5->watch(ToolButton8, editorButtonHint(8));
  Panel5->watch(ToolButton9, editorButtonHint(9));
}

void TMacrobearbeitung::connectHandlers() {
  using kalvox::ui::CaptionStrip;
  using kalvox::ui::DraggableList;
  // The connection outlives this function, so handler is captured by value. The inner lambda can
  // use references because it is needed only while run is working.
  auto click = [this](QToolButton* button, void (TMacrobearbeitung::*handler)()) {
    connect(button, &QToolButton::clicked, this, [this, handler] { run([&] { (this->*handler)(); }); });
  };
  click(ToolButton10, &TMacrobearbeitung::ToolButton10Click);
  click(ToolButton1, &TMacrobearbeitung::ToolButton1Click);
  click(ToolButton2, &TMacrobearbeitung::ToolButton2Click);
  click(ToolButton3, &TMacrobearbeitung::ToolButton3Click);
  click(ToolButton4, &TMacrobearbeitung::ToolButton4Click);
  click(ToolButton5, &TMacrobearbeitung::ToolButton5Click);
  click(ToolButton6, &TMacrobearbeitung::ToolButton6Click);
  click(ToolButton7, &TMacrobearbeitung::ToolButton7Click);
  click(ToolButton8, &TMacrobearbeitung::ToolButton8Click);
  click(ToolButton9, &TMacrobearbeitung::ToolButton9Click);

  using DragOver = bool (TMacrobearbeitung::*)(DraggableList*, DraggableList*, QPoint);
  using DragDrop = void (TMacrobearbeitung::*)(DraggableList*, DraggableList*, QPoint);
  auto drag = [this](DraggableList* list, DragOver over, DragDrop drop) {
    list->setDragHandlers(
        [this, over](DraggableList* sender, DraggableList* source, QPoint point) {
          // Stays false when the handler ends in an error, so a failed check refuses the drag.
          bool accepted = false;
          run([&] { accepted = (this->*over)(sender, source, point); });
          return accepted;
        },
        [this, drop](DraggableList* sender, DraggableList* source, QPoint point) {
          run([&] { (this->*drop)(sender, source, point); });
        });
  };
  drag(ListBox1, &TMacrobearbeitung::ListBox1DragOver, &TMacrobearbeitung::ListBox1DragDrop);
  drag(ListBox2, &TMacrobearbeitung::ListBox2DragOver, &TMacrobearbeitung::ListBox2DragDrop);
  // Painting goes through run as well, since an error thrown here would otherwise unwind through
  // Qt's paint code.
  ListBox1->setDrawItemHandler([this](QPainter& painter, int index, const QRect& rect, bool selected) {
    run([&] { ListBox1DrawItem(painter, index, rect, selected); });
  });
  ListBox2->setDrawItemHandler([this](QPainter& painter, int index, const QRect& rect, bool selected) {
    run([&] { ListBox2DrawItem(painter, index, rect, selected); });
  });

  using Hover = void (TMacrobearbeitung::*)(QObject*);
  auto hover = [this](CaptionStrip* strip, Hover entered, Hover left) {
    strip->setHandlers([this, entered](QObject* control) { run([&] { (this->*entered)(control); }); },
                       [this, left](QObject* control) { run([&] { (this->*left)(control); }); });
  };
  hover(Panel1, &TMacrobearbeitung::Ausgabefunktion1, &TMacrobearbeitung::Ausgabeverlassen1);
  hover(Panel3, &TMacrobearbeitung::Ausgabefunktion2, &TMacrobearbeitung::Ausgabeverlassen2);
  hover(Panel5, &TMacrobearbeitung::Ausgabefunktion3, &TMacrobearbeitung::Ausgabeverlassen3);
}

// Null before buildControls, which is why Handling and followChange call that first.
kalvox::ui::DraggableList* TMacrobearbeitung::listBox(ListKind kind) const {
  return kind == ListKind::Speech ? ListBox1 : ListBox2;
}

// Any pointer other than ListBox1 counts as the emote list, so pass only one of the two list
// boxes.
ListKind TMacrobearbeitung::kindOf(const kalvox::ui::DraggableList* list) const {
  return list == ListBox1 ? ListKind::Speech : ListKind::Emote;
}

// logic_ calls this after it has changed its own entries, so lines already holds the new state.
// Appending to three entries gives from = 3, and lines[3] is the text to insert as row 3. For a
// removal only the index is left to use, as the entry is gone from lines.
void TMacrobearbeitung::followChange(ListKind kind, const ListChange& change) {
  buildControls();  // the lists follow the logic from its first change on, shown or not
  auto* view = listBox(kind);
  auto& model = view->lineModel();
  const auto& lines = logic_.list(kind).lines;
  switch (change.kind) {
    case ListChange::Kind::Reset: view->setLines(lines); break;
    case ListChange::Kind::Appended: model.insertLine(change.from, lines[change.from]); break;
    case ListChange::Kind::Replaced: model.replaceLine(change.from, lines[change.from]); break;
    case ListChange::Kind::Removed: model.removeLine(change.from); break;
    // moveLine has to read from and to just as the move in logic_ did, or rows and entries no
    // longer correspond.
    case ListChange::Kind::Moved: model.moveLine(change.from, change.to); break;
  }
}

// The controls must exist before the base class shows the window, so that the first layout
// includes them. Hiding builds nothing.
void TMacrobearbeitung::setVisible(bool visible) {
  if (visible) buildControls();
  QDialog::setVisible(visible);
}

void TMacrobearbeitung::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Running FormShow for those would read the macro file again and replace entries not
  // yet saved.
  if (!event->spontaneous()) {
    kalvox::ui::centreOnScreen(*this);
    run([this] { FormShow(); });
  }
  QDialog::showEvent(event);
}

void TMacrobearbeitung::closeEvent(QCloseEvent* event) {
  event->ignore();  // stays so when the close query ends in an error: the editor stays open
  bool canClose = false;
  // canClose turns true only as the last step of FormCloseQuery, so an error handled in run leaves
  // it false.
  run([&] { FormCloseQuery(canClose); });
  if (!canClose) return;
  event->accept();
  QDialog::closeEvent(event);
}

// QDialog answers Escape with reject(), so the key has to be stopped before the base class sees
// it.
void TMacrobearbeitung::keyPressEvent(QKeyEvent* event) {
  // The editor closes through its button or the close box only, never by Escape.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// With a macro file named, open fills the lists from it again at each opening. With none named,
// the entries stay as they were and only the selection returns to the first one.
void TMacrobearbeitung::FormShow() {
  Handling handling(*this);
  logic_.open();
}

// No answer to the save question holds the window open: after a No or a cancelled file dialog
// canClose is still set. Only an error skips that line.
void TMacrobearbeitung::FormCloseQuery(bool& canClose) {
  Handling handling(*this);
  logic_.closeQuery();
  canClose = true;
}

// The save question and the file dialog that may follow both run inside newList, so title and
// selections are refreshed once, after the last of them.
void TMacrobearbeitung::ToolButton10Click() {
  Handling handling(*this);
  logic_.newList();
}

// load empties both lists before it reads, and each step reaches the view at once. If reading
// fails, the window therefore shows empty lists, as logic_ holds them.
void TMacrobearbeitung::ToolButton1Click() {
  Handling handling(*this);
  logic_.load();
}

void TMacrobearbeitung::ToolButton2Click() {
  Handling handling(*this);
  logic_.save();
}

// Takes the same way as the close box, through closeEvent, where FormCloseQuery creates the
// Handling.
void TMacrobearbeitung::ToolButton3Click() { close(); }

// The old selection does not matter to add, but the Handling is still needed to show the appended
// entry as selected.
void TMacrobearbeitung::ToolButton4Click() {
  Handling handling(*this);
  logic_.add(ListKind::Speech);
}

// The entry dialog takes its text from the selection in logic_, so the Handling must have passed
// on the current row first.
void TMacrobearbeitung::ToolButton5Click() {
  Handling handling(*this);
  logic_.change(ListKind::Speech);
}

// With three entries and row 2 selected, removal leaves two and logic_ selects row 1, the new last
// one. Removing row 1 instead keeps index 1, now the entry that followed.
void TMacrobearbeitung::ToolButton6Click() {
  Handling handling(*this);
  logic_.remove(ListKind::Speech);
}

void TMacrobearbeitung::ToolButton7Click() {
  Handling handling(*this);
  logic_.add(ListKind::Emote);
}

void TMacrobearbeitung::ToolButton8Click() {
  Handling handling(*this);
  logic_.change(ListKind::Emote);
}

void TMacrobearbeitung::ToolButton9Click() {
  Handling handling(*this);
  logic_.remove(ListKind::Emote);
}

// Needs no Handling: the answer depends on the two list kinds alone and changes nothing in logic_.
bool TMacrobearbeitung::ListBox1DragOver(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList* source,
                                         QPoint) {
  return kalvox::editor::MacroEditor::dragOver(kindOf(sender), kindOf(source));
}

bool TMacrobearbeitung::ListBox2DragOver(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList* source,
                                         QPoint) {
  return kalvox::editor::MacroEditor::dragOver(kindOf(sender), kindOf(source));
}

// The dragged entry is the selected one, passed on by the Handling; point gives only the target. A
// drop below the last row gives -1, which moves the entry to the end: with four entries, row 1
// goes to row 3.
void TMacrobearbeitung::ListBox1DragDrop(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList*,
                                         QPoint point) {
  Handling handling(*this);
  logic_.drop(ListKind::Speech, sender->entryAt(point));
}

void TMacrobearbeitung::ListBox2DragDrop(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList*,
                                         QPoint point) {
  Handling handling(*this);
  logic_.drop(ListKind::Emote, sender->entryAt(point));
}

// Runs for single rows, so it creates no Handling, which would set title and selections anew
// during painting.
void TMacrobearbeitung::ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
  ListBox1->paintLine(painter, index, rect, selected);
}

void TMacrobearbeitung::ListBox2DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
  ListBox2->paintLine(painter, index, rect, selected);
}

// The numbers pair up as 1 with Panel1, 2 with Panel3 and 3 with Panel5. Leaving clears no
// particular control, so those handlers ignore their argument.
void TMacrobearbeitung::Ausgabefunktion1(QObject* control) { Panel1->pointerEntered(control); }
void TMacrobearbeitung::Ausgabefunktion2(QObject* control) { Panel3->pointerEntered(control); }
void TMacrobearbeitung::Ausgabefunktion3(QObject* control) { Panel5->pointerEntered(control); }
void TMacrobearbeitung::Ausgabeverlassen1(QObject*) { Panel1->pointerLeft(); }
void TMacrobearbeitung::Ausgabeverlassen2(QObject*) { Panel3->pointerLeft(); }
void TMacrobearbeitung::Ausgabeverlassen3(QObject*) { Panel5->pointerLeft(); }
