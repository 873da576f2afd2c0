/*
 * Shows the two lists of the macro editor, speech and emote, and turns clicks, drags and drawing
 * requests into calls on logic_. A tool button's number goes from handleMessage through command to
 * its handler, which first creates a Handling and then calls the logic. The lines live in logic_
 * alone: the list boxes know just how many there are, and the text is fetched when a line is
 * painted. The logic reaches back through three callbacks set in the constructor, to empty the
 * main window, to open the entry dialog and to report a changed list.
 */
#include "MacrobearbeitungX.h"

#include <algorithm>

#include "EditorTexts.h"
#include "EingabeX.h"
#include "FileCodePage.h"
#include "Look.h"
#include "Win32Modal.h"

using kalvox::editor::ListChange;
using kalvox::editor::ListKind;
using kalvox::editor::texts::editorButtonHint;
using kalvox::look::EditorImage;
namespace layout = kalvox::look::editor;
namespace win32ui = kalvox::win32ui;

namespace {

constexpr int kToolBar1Id = 201;
constexpr int kToolBar2Id = 202;
constexpr int kToolBar3Id = 203;
constexpr int kListBox1Id = 211;
constexpr int kListBox2Id = 212;

// A fixed dialog border with a close box; no minimise or maximise box.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

int picture(EditorImage image) { return static_cast<int>(image); }

}  // namespace

class TMacrobearbeitung::Handling {
 public:
  // The user can move a selection by mouse or keyboard without a handler running, so both lists
  // are read here, whichever one the handler works on.
  explicit Handling(TMacrobearbeitung& window) : window_(window) {
    for (auto kind : {ListKind::Speech, ListKind::Emote}) {
      window_.logic_.select(kind, win32ui::selectedLine(window_.listBox(kind)));
    }
  }
  // Runs when the handler's scope ends, also while an exception passes through, so the window
  // shows what the logic holds even after a step that failed halfway.
  ~Handling() {
    SetWindowTextW(window_.handle(), win32ui::programText(window_.logic_.caption()).c_str());
    for (auto kind : {ListKind::Speech, ListKind::Emote}) {
      win32ui::selectLine(window_.listBox(kind), window_.logic_.list(kind).selected);
    }
  }
  // A copy would update the window a second time when it is destroyed.
  Handling(const Handling&) = delete;
  Handling& operator=(const Handling&) = delete;

 private:
  TMacrobearbeitung& window_;
};

TMacrobearbeitung::TMacrobearbeitung(kalvox::AppState& state, kalvox::Dialogs& dialogs, HWND owner)
    : Win32Window(dialogs), logic_(state, dialogs), owner_(owner) {
  // The window must exist before createControls makes its children, and the controls before
  // layout() moves them.
  create("TKalvoxMacrobearbeitung", kExStyle, kStyle, owner, std::string(kalvox::editor::texts::kCaption),
         layout::kClientWidth, layout::kClientHeight);
  createControls();
  layout();
  // The member is looked up at each call, so the main window can set it after construction.
  // Calling an empty std::function would throw, hence the test.
  logic_.emptyMainWindow = [this] {
    if (emptyMainWindow) emptyMainWindow();
  };
  // The entry dialog takes the editor in its own constructor, so it can only be handed over later
  // by setEingabe. Until then the request does nothing. The call returns when the dialog has
  // closed.
  logic_.showEntryDialog = [this] {
    if (eingabe_ != nullptr) eingabe_->showModal();
  };
  logic_.listChanged = [this](ListKind kind, const ListChange& change) { followChange(kind, change); };
}

TMacrobearbeitung::~TMacrobearbeitung() {
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  if (listFont_ != nullptr) DeleteObject(listFont_);
}

void TMacrobearbeitung::createControls() {
  HWND window = handle();
  // The three bars differ only in id and buttons, so they share picture strip and button size
  // here.
  const auto bar = [&](win32ui::ToolBar& toolBar, int id) {
    toolBar.create(window, id, kalvox::look::Strip::Editor, layout::kButtonWidth, layout::kButtonHeight, dpi());
  };
  Panel1.create(window, win32ui::Panel::Align::Left);
  bar(ToolBar1, kToolBar1Id);
  // The first argument is the command id. Ids must be unique across all three bars, because
  // command() gets the number without the bar it came from: 4 to 6 act on the speech list, 7 to 9
  // on the emote list.
  ToolBar1.addButton(10, picture(EditorImage::BlankPage));
  ToolBar1.addButton(1, picture(EditorImage::OrangeFolder));
  ToolBar1.addButton(2, picture(EditorImage::FolderArrowDown));
  ToolBar1.addSeparator(8);
  ToolBar1.addButton(3, picture(EditorImage::CloseCross));

  Panel2.create(window, win32ui::Panel::Align::Centre);
  Panel2.setText(win32ui::programText(kalvox::editor::texts::kSpeechHeading));
  Panel2.setBackground(win32ui::colourOf(layout::kSpeechHeading));
  Panel3.create(window, win32ui::Panel::Align::Left);
  bar(ToolBar2, kToolBar2Id);
  ToolBar2.addButton(4, picture(EditorImage::GreenPlus));
  ToolBar2.addButton(5, picture(EditorImage::PageWithLines));
  ToolBar2.addButton(6, picture(EditorImage::RedMinus));
  ListBox1 = win32ui::createPaintedList(window, kListBox1Id);

  Panel4.create(window, win32ui::Panel::Align::Centre);
  Panel4.setText(win32ui::programText(kalvox::editor::texts::kEmoteHeading));
  Panel4.setBackground(win32ui::colourOf(layout::kEmoteHeading));
  Panel5.create(window, win32ui::Panel::Align::Left);
  bar(ToolBar3, kToolBar3Id);
  ToolBar3.addButton(7, picture(EditorImage::GreenPlus));
  ToolBar3.addButton(8, picture(EditorImage::PageWithLines));
  ToolBar3.addButton(9, picture(EditorImage::RedMinus));
  ListBox2 = win32ui::createPaintedList(window, kListBox2Id);

  // ToolButton10 ("Eine neue Liste anlegen") has no hover handlers: pointing at it leaves the
  // strip as it is.
  ToolBar1.pointerEntered = [this](int button) { Ausgabefunktion1(button); };
  ToolBar1.pointerLeft = [this](int button) { Ausgabeverlassen1(button); };
  ToolBar2.pointerEntered = [this](int button) { Ausgabefunktion2(button); };
  ToolBar2.pointerLeft = [this](int button) { Ausgabeverlassen2(button); };
  ToolBar3.pointerEntered = [this](int button) { Ausgabefunktion3(button); };
  ToolBar3.pointerLeft = [this](int button) { Ausgabeverlassen3(button); };

  // The first callback only answers whether a drop is allowed. The second changes the lists and so
  // runs inside handled.
  dragLists_.attach(
      ListBox1, [this](HWND sender, HWND source, POINT point) { return ListBox1DragOver(sender, source, point); },
      [this](HWND sender, HWND source, POINT point) { handled([&] { ListBox1DragDrop(sender, source, point); }); });
  dragLists_.attach(
      ListBox2, [this](HWND sender, HWND source, POINT point) { return ListBox2DragOver(sender, source, point); },
      [this](HWND sender, HWND source, POINT point) { handled([&] { ListBox2DragDrop(sender, source, point); }); });
  // Comes last, as it sends the fonts to panels and list boxes that must already exist.
  makeFonts();
}

void TMacrobearbeitung::makeFonts() {
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  if (listFont_ != nullptr) DeleteObject(listFont_);
  boldFont_ = win32ui::makeFont(kalvox::look::kFormFontPixels, true, dpi());
  listFont_ = win32ui::makeFont(kalvox::look::kListFontPixels, true, dpi());
  win32ui::Panel* const panels[] = {&Panel1, &Panel2, &Panel3, &Panel4, &Panel5};
  for (auto* panel : panels) panel->setFont(boldFont_);
  for (HWND list : {ListBox1, ListBox2}) {
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_), FALSE);
    // A list with lines of one fixed height asks for it through WM_MEASUREITEM only when it is
    // created. After a change of DPI the new height has to be set here.
    SendMessageA(list, LB_SETITEMHEIGHT, 0, px(kalvox::look::kLineHeight));
  }
}

void TMacrobearbeitung::layout() {
  RECT client{};
  GetClientRect(handle(), &client);
  int y = 0;
  // Stacks the controls from top to bottom at full width, with y as the next free row. With a
  // strip of 20 and a tool bar of 30 pixels, Panel2 would start at 50. The order of the calls
  // below is therefore the order on screen.
  const auto place = [&](HWND control, int height) {
    MoveWindow(control, 0, y, client.right, height, TRUE);
    y += height;
  };
  const int strip = px(kalvox::look::kCaptionStripHeight);
  place(Panel1.handle(), strip);
  place(ToolBar1.handle(), px(layout::kToolBarHeight));
  place(Panel2.handle(), px(layout::kHeadingHeight));
  place(Panel3.handle(), strip);
  place(ToolBar2.handle(), px(layout::kToolBarHeight));
  place(ListBox1, px(layout::kSpeechListHeight));
  place(Panel4.handle(), px(layout::kHeadingHeight));
  place(Panel5.handle(), strip);
  place(ToolBar3.handle(), px(layout::kToolBarHeight));
  // Never negative: with a client height of 400 and y already at 420 the list gets 0, not -20.
  place(ListBox2, std::max(0, static_cast<int>(client.bottom) - y));  // the rest
}

void TMacrobearbeitung::showModal() {
  // The loop below runs until this is true, so it is reset before anything else.
  closed_ = false;
  win32ui::centreOnScreen(handle());
  // The logic opens before the message loop starts, so the lists are filled by the time the user
  // can act.
  handled([this] { FormShow(); });
  win32ui::runModal(handle(), owner_, [this] { return closed_; });
  closed_ = true;
}

// --- Messages ---

void TMacrobearbeitung::scaleToDpi() {
  makeFonts();
  for (auto* bar : {&ToolBar1, &ToolBar2, &ToolBar3}) bar->setDpi(dpi());
}

LRESULT TMacrobearbeitung::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Commands from menus and accelerators carry 0 here, and the list boxes send their own
      // notifications as WM_COMMAND; both are dropped.
      if (lParam != 0 && (reinterpret_cast<HWND>(lParam) == ToolBar1.handle() ||
                          reinterpret_cast<HWND>(lParam) == ToolBar2.handle() ||
                          reinterpret_cast<HWND>(lParam) == ToolBar3.handle())) {
        command(LOWORD(wParam));
      }
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      // The bars are tried in turn, and || stops at the first one that returns true.
      ToolBar1.notify(header) || ToolBar2.notify(header) || ToolBar3.notify(header);
      return 0;
    }
    case WM_MEASUREITEM:
      // The same scaled height that makeFonts sets, so a list starts with the line height it later
      // keeps.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(px(kalvox::look::kLineHeight));
      return TRUE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Both lists send their drawing requests to this window, so the sender's handle decides
      // which lines are painted.
      if (item.hwndItem == ListBox1) ListBox1DrawItem(item);
      if (item.hwndItem == ListBox2) ListBox2DrawItem(item);
      return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(win32ui::listBackgroundBrush());
    case WM_DPICHANGED:
      return followDpiChange(wParam, lParam);
    case WM_CLOSE: {
      // Only a save that fails with an error keeps the editor open.
      bool canClose = false;
      handled([&] { FormCloseQuery(canClose); });
      if (canClose) closed_ = true;
      // Not passed on: the default handling would destroy the window, which is kept to be shown
      // again.
      return 0;
    }
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

void TMacrobearbeitung::command(int id) {
  switch (id) {
    case 10: ToolButton10Click(); break;
    case 1: ToolButton1Click(); break;
    case 2: ToolButton2Click(); break;
    case 3: ToolButton3Click(); break;
    case 4: ToolButton4Click(); break;
    case 5: ToolButton5Click(); break;
    case 6: ToolButton6Click(); break;
    case 7: ToolButton7Click(); break;
    case 8: ToolButton8Click(); break;
    case 9: ToolButton9Click(); break;
    default: break;
  }
}

HWND TMacrobearbeitung::listBox(ListKind kind) const { return kind == ListKind::Speech ? ListBox1 : ListBox2; }

// Every handle other than ListBox1 counts as the emote list, so only the two list boxes may be
// passed in.
ListKind TMacrobearbeitung::kindOf(HWND list) const { return list == ListBox1 ? ListKind::Speech : ListKind::Emote; }

void TMacrobearbeitung::followChange(ListKind kind, const ListChange& change) {
  HWND list = listBox(kind);
  const std::size_t count = logic_.list(kind).lines.size();
  // A reset goes through setLineCount; any other change only adjusts the count below.
  if (change.kind == ListChange::Kind::Reset) {
    win32ui::setLineCount(list, count);
    return;
  }
  // The list box holds only the number of lines; the lines are painted from the logic's list.
  SendMessageA(list, LB_SETCOUNT, count, 0);
  // Needed even when the count stays the same: changing one of 3 lines leaves the count at 3, yet
  // its new text must be painted. The selection is not set here, as Handling does that when the
  // handler ends.
  InvalidateRect(list, nullptr, TRUE);
}

// --- Handlers ---

void TMacrobearbeitung::FormShow() {
  // The guard needs a name. An unnamed temporary would be destroyed at the end of this line, and
  // the window would be updated before the logic had run.
  Handling handling(*this);
  logic_.open();
}

void TMacrobearbeitung::FormCloseQuery(bool& canClose) {
  Handling handling(*this);
  // The answer is not a return value: coming back normally means the editor may close, an
  // exception means it may not.
  logic_.closeQuery();
  canClose = true;
}

void TMacrobearbeitung::ToolButton10Click() {
  Handling handling(*this);
  logic_.newList();
}

void TMacrobearbeitung::ToolButton1Click() {
  Handling handling(*this);
  logic_.load();
}

void TMacrobearbeitung::ToolButton2Click() {
  Handling handling(*this);
  logic_.save();
}

// Takes the same way as the close box, so both ask the logic first. No Handling is needed here,
// since FormCloseQuery creates its own.
void TMacrobearbeitung::ToolButton3Click() { SendMessageA(handle(), WM_CLOSE, 0, 0); }

void TMacrobearbeitung::ToolButton4Click() {
  // The selection handed over here is the one the user sees at the time of the click; the handlers
  // for buttons 5 to 9 rely on it in the same way.
  Handling handling(*this);
  logic_.add(ListKind::Speech);
}

void TMacrobearbeitung::ToolButton5Click() {
  Handling handling(*this);
  logic_.change(ListKind::Speech);
}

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

bool TMacrobearbeitung::ListBox1DragOver(HWND sender, HWND source, POINT) {
  // Works without a Handling: dragOver is static and gets only the kinds of the two lists, so
  // asking changes neither caption nor selection.
  return kalvox::editor::MacroEditor::dragOver(kindOf(sender), kindOf(source));
}

bool TMacrobearbeitung::ListBox2DragOver(HWND sender, HWND source, POINT) {
  return kalvox::editor::MacroEditor::dragOver(kindOf(sender), kindOf(source));
}

void TMacrobearbeitung::ListBox1DragDrop(HWND sender, HWND, POINT point) {
  Handling handling(*this);
  // Only the kind and the line under the pointer are passed, not the dragged line. What the logic
  // knows of the selection is what Handling has just handed over, so the guard must come first.
  logic_.drop(ListKind::Speech, win32ui::lineAt(sender, point));
}

void TMacrobearbeitung::ListBox2DragDrop(HWND sender, HWND, POINT point) {
  Handling handling(*this);
  logic_.drop(ListKind::Emote, win32ui::lineAt(sender, point));
}

void TMacrobearbeitung::ListBox1DrawItem(const DRAWITEMSTRUCT& item) {
  const auto& lines = logic_.list(ListKind::Speech).lines;
  // An empty list can ask for item -1, to have its focus drawn. The second test keeps the index
  // inside the list: with 3 lines only 0 to 2 are painted.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines.size()) return;
  win32ui::paintListLine(item, lines[item.itemID], listFont_, dpi());
}

void TMacrobearbeitung::ListBox2DrawItem(const DRAWITEMSTRUCT& item) {
  const auto& lines = logic_.list(ListKind::Emote).lines;
  // The same bounds as for the speech list, checked against the emote lines.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= lines.size()) return;
  win32ui::paintListLine(item, lines[item.itemID], listFont_, dpi());
}

// Buttons without a hint (ToolButton10) have no hover handlers.
void TMacrobearbeitung::Ausgabefunktion1(int button) {
  if (const auto hint = editorButtonHint(button); !hint.empty()) Panel1.pointerEntered(hint);
}
// Each bar writes to the strip above it: ToolBar2 to Panel3, ToolBar3 to Panel5.
void TMacrobearbeitung::Ausgabefunktion2(int button) { Panel3.pointerEntered(editorButtonHint(button)); }
void TMacrobearbeitung::Ausgabefunktion3(int button) { Panel5.pointerEntered(editorButtonHint(button)); }
void TMacrobearbeitung::Ausgabeverlassen1(int button) {
  // The same test as on entering, so the strip is left only for a button that had entered it.
  if (!editorButtonHint(button).empty()) Panel1.pointerLeft();
}
void TMacrobearbeitung::Ausgabeverlassen2(int) { Panel3.pointerLeft(); }
void TMacrobearbeitung::Ausgabeverlassen3(int) { Panel5.pointerLeft(); }
