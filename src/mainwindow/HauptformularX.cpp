/*
 * Builds the main window's controls and connects them to the logic object, which in turn reads and
 * changes the window through the MainWindowControls methods at the end. Signals and window events
 * pass through run, which sends an escaping error to the general error box. The first show runs
 * the start-up, and closing is accepted only after the logic's close step has returned. Position
 * and size go through frame_, so the logic deals in outer frame coordinates.
 */
#include "HauptformularX.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "DataFolder.h"
#include "Fonts.h"
#include "HelpDocument.h"
#include "Look.h"
#include "MainWindowTexts.h"
#include "Pictures.h"
#include "QtText.h"
#include "ToolButtons.h"

using kalvox::mainwindow::kMinimumHeight;
using kalvox::mainwindow::kMinimumWidth;
using kalvox::mainwindow::OutputMode;
using kalvox::mainwindow::toolButtonHint;
namespace ui = kalvox::ui;

namespace {

// Stays on top; a system menu, minimise and close, but no maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

namespace layout = kalvox::look::mainwindow;
constexpr int kTimerInterval = layout::kTimerInterval;
constexpr QSize kDesignedClientSize(layout::kClientWidth, layout::kClientHeight);
constexpr QSize kButtonSize(layout::kButtonSize, layout::kButtonSize);
constexpr int kImageSize = layout::kImageSize;
constexpr int kToolBarHeight = layout::kToolBarHeight;
constexpr int kFileNameBarHeight = layout::kFileNameBarHeight;

kalvox::mainwindow::Rect rectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

// The controls have to exist before wireHandlers, which uses their pointers. The logic gets this
// window as its controls while the control pointers are still unset.
THauptformular::THauptformular(kalvox::AppState& state, kalvox::Dialogs& dialogs, kalvox::WindowSystem& windowSystem,
                               QWidget* parent)
    : QWidget(parent, kWindowFlags),
      dialogs_(dialogs),
      frame_(*this),
      logic_(state.Hauptformular, *this, dialogs, windowSystem) {
  setObjectName(QStringLiteral("Hauptformular"));
  setWindowTitle(ui::fromWin1252(kalvox::mainwindow::kCaption));
  setFont(ui::tahoma(ui::kFormFontPixels));
  setAttribute(Qt::WA_QuitOnClose);
  // This sets the inner area, whereas the minimum below is an outer size with the decorations
  // included.
  resize(kDesignedClientSize);
  frame_.setMinimumOuterSize(QSize(kMinimumWidth, kMinimumHeight));
  createControls();
  wireHandlers();
  Timer1->start();  // runs from the window's creation
}

void THauptformular::createControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel1 = new ui::CaptionStrip(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1);

  ToolBar1 = ui::makeToolBar(QStringLiteral("ToolBar1"), kToolBarHeight, this);
  // The number is the index of the button's picture; checkable buttons stay down when clicked.
  const auto button = [this](const char* name, int image, bool checkable = false) {
    return ui::addToolButton(ToolBar1, QString::fromLatin1(name), ui::mainWindowImage(image), kButtonSize, kImageSize,
                             checkable);
  };
  ToolButton1 = button("ToolButton1", 0);
  ToolButton101 = ui::addSeparator(ToolBar1, QStringLiteral("ToolButton101"));
  ToolButton3 = button("ToolButton3", 1);
  ToolButton102 = ui::addSeparator(ToolBar1, QStringLiteral("ToolButton102"));
  ToolButton4 = button("ToolButton4", 2, true);
  ToolButton5 = button("ToolButton5", 3, true);
  ToolButton103 = ui::addSeparator(ToolBar1, QStringLiteral("ToolButton103"));
  ToolButton6 = button("ToolButton6", 4, true);
  ToolButton7 = button("ToolButton7", 5, true);
  ToolButton8 = button("ToolButton8", 6, true);
  ToolButton104 = ui::addSeparator(ToolBar1, QStringLiteral("ToolButton104"));
  ToolButton9 = button("ToolButton9", 7);
  ToolButton10 = button("ToolButton10", 8);
  layout->addWidget(ToolBar1);

  // In each group exactly one button is down; clicking the one that is down leaves it down.
  auto* viewGroup = new QButtonGroup(this);
  viewGroup->addButton(ToolButton4);
  viewGroup->addButton(ToolButton5);
  // setChecked does not emit clicked, so the window begins in the speech view without a call to
  // switchView.
  ToolButton5->setChecked(true);
  auto* modeGroup = new QButtonGroup(this);
  modeGroup->addButton(ToolButton6);
  modeGroup->addButton(ToolButton7);
  modeGroup->addButton(ToolButton8);
  // This makes OutputMode::Normal the mode at the start.
  ToolButton6->setChecked(true);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panel2Layout = new QVBoxLayout(Panel2);
  panel2Layout->setContentsMargins(0, 0, 0, 0);
  panel2Layout->setSpacing(0);
  Panel3 = new ui::Panel(kFileNameBarHeight, Qt::AlignHCenter, Panel2);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  panel2Layout->addWidget(Panel3);
  ListBox1 = new ui::PaintedList(Panel2);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  panel2Layout->addWidget(ListBox1);
  // The stretch factor of 1 gives the list area the height left over by the strip and the tool
  // bar.
  layout->addWidget(Panel2, 1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The timer fires once per start, so another tick needs another setTimerRunning(true).
  Timer1->setSingleShot(true);
  Timer1->setInterval(kTimerInterval);
}

void THauptformular::wireHandlers() {
  // The numbers are those in the button names and select the hint. Separators are not watched and
  // so show none.
  for (auto [number, button] : {std::pair{1, ToolButton1}, {3, ToolButton3}, {4, ToolButton4}, {5, ToolButton5},
                                {6, ToolButton6}, {7, ToolButton7}, {8, ToolButton8}, {9, ToolButton9},
                                {10, ToolButton10}}) {
    Panel1->watch(button, toolButtonHint(number));
  }
  // Because handlers are set, the strip does not react by itself: Ausgabefunktion and
  // Ausgabeverlassen pass the call back to it.
  Panel1->setHandlers([this](QObject* control) { run([&] { Ausgabefunktion(control); }); },
                      [this](QObject* control) { run([&] { Ausgabeverlassen(control); }); });
  // ToolButton6 to ToolButton8 have no slot here; outputMode reads their checked state when it is
  // asked.
  connect(ToolButton1, &QToolButton::clicked, this, slot(&THauptformular::ToolButton1Click));
  connect(ToolButton3, &QToolButton::clicked, this, slot(&THauptformular::ToolButton3Click));
  connect(ToolButton4, &QToolButton::clicked, this, slot(&THauptformular::ToolButton4Click));
  connect(ToolButton5, &QToolButton::clicked, this, slot(&THauptformular::ToolButton5Click));
  connect(ToolButton9, &QToolButton::clicked, this, slot(&THauptformular::ToolButton9Click));
  connect(ToolButton10, &QToolButton::clicked, this, slot(&THauptformular::ToolButton10Click));
  connect(ListBox1, &ui::PaintedList::listDoubleClicked, this, slot(&THauptformular::ListBox1DblClick));
  ListBox1->setDrawItemHandler([this](QPainter& painter, int index, const QRect& rect, bool selected) {
    run([&] { ListBox1DrawItem(painter, index, rect, selected); });
  });
  connect(Timer1, &QTimer::timeout, this, slot(&THauptformular::Timer1Timer));
}

// --- Handlers ---

void THauptformular::FormShow() { logic_.formShow(kalvox::dataDirectory()); }

void THauptformular::FormCloseQuery(QCloseEvent* event) {
  // Refused until every setting is written: an error leaves the window open.
  event->ignore();
  // If this throws, accept is skipped and the event stays ignored; the error travels up to run in
  // closeEvent.
  logic_.formCloseQuery();
  event->accept();
}

void THauptformular::QueryEndSession() {
  // There is no close event to refuse here, so an error is only shown.
  run([this] { logic_.formCloseQuery(); });
}

void THauptformular::FormResize() { logic_.formResize(); }

void THauptformular::ToolButton1Click() { logic_.editMacros(); }

void THauptformular::ToolButton3Click() { logic_.openSoundWindow(); }

// Both view buttons lead to the same call. A click on the button already down emits clicked too,
// so switchView can run without the view having changed.
void THauptformular::ToolButton4Click() { logic_.switchView(); }

void THauptformular::ToolButton5Click() { logic_.switchView(); }

void THauptformular::ToolButton9Click() {
  // Opened by the desktop's viewer; when there is none, or no document, nothing is said.
  const auto document = kalvox::mainwindow::findHelpDocument(QCoreApplication::applicationDirPath().toStdString());
  if (document) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*document)));
}

// Goes through closeEvent, so this button stores the settings like any other way of closing.
void THauptformular::ToolButton10Click() { close(); }

void THauptformular::ListBox1DblClick() { logic_.sendSelectedLine(); }

void THauptformular::ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
  ListBox1->paintLine(painter, index, rect, selected);
}

void THauptformular::Ausgabefunktion(QObject* control) { Panel1->pointerEntered(control); }

void THauptformular::Ausgabeverlassen(QObject*) { Panel1->pointerLeft(); }

void THauptformular::Timer1Timer() { logic_.timerTick(); }

void THauptformular::Macrosladen() { logic_.Macrosladen(); }

// --- Events ---

void THauptformular::setVisible(bool visible) {
  // The start-up runs once, while the window is being shown and before Qt creates its native
  // window, so the stored position reaches the window manager as the frame's position. When it
  // fails, the window is shown with what was applied up to then, and then the error.
  if (visible && !shown_) {
    // Set before the start-up runs, so that one that fails is not repeated at the next show.
    shown_ = true;
    std::exception_ptr failure;
    try {
      FormShow();
    } catch (...) {
      // Held back until the window is visible, so the error box does not come before the window.
      failure = std::current_exception();
    }
    QWidget::setVisible(true);
    frame_.attach();
    if (failure) kalvox::showGeneralErrorBox(dialogs_, failure);
    return;
  }
  QWidget::setVisible(visible);
  // Installing the same event filter again does not double it, so attaching at each show is
  // harmless.
  if (visible) frame_.attach();
}

void THauptformular::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The window has no maximise button; a window manager that maximises it anyway (some ignore
  // the hint) is undone.
  if (event->type() == QEvent::WindowStateChange && isMaximized()) {
    // Deferred until the current state change has been handled. Only the maximised flag is
    // cleared; the other state flags stay as they are.
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
  }
}

void THauptformular::closeEvent(QCloseEvent* event) {
  run([&] { FormCloseQuery(event); });
}

void THauptformular::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  run([this] { FormResize(); });
}

// --- The controls as the logic sees them ---

std::int32_t THauptformular::left() const { return frame_.position().x(); }
std::int32_t THauptformular::top() const { return frame_.position().y(); }
// The other coordinate comes from position(), which returns a requested position while the move is
// still pending. From (0, 0), setLeft(100) followed by setTop(50) therefore asks for (100, 0) and
// then (100, 50), without losing the 100.
void THauptformular::setLeft(std::int32_t left) { frame_.moveTo(QPoint(left, top())); }
void THauptformular::setTop(std::int32_t top) { frame_.moveTo(QPoint(left(), top)); }

kalvox::WindowState THauptformular::state() const {
  // Tested first because a window can be minimised and maximised at once; it then counts as
  // minimised.
  if (isMinimized()) return kalvox::WindowState::Minimized;
  if (isMaximized()) return kalvox::WindowState::Maximized;
  return kalvox::WindowState::Normal;
}

std::int32_t THauptformular::width() const { return frame_.size().width(); }
std::int32_t THauptformular::height() const { return frame_.size().height(); }
// Before the window is framed, height() returns the pending size, so setting width and height one
// after the other keeps both values.
void THauptformular::setWidth(std::int32_t width) { frame_.resizeTo(QSize(width, height())); }
void THauptformular::setHeight(std::int32_t height) { frame_.resizeTo(QSize(width(), height)); }

kalvox::mainwindow::ScreenLayout THauptformular::screens() const {
  kalvox::mainwindow::ScreenLayout layout;
  for (const QScreen* screen : QGuiApplication::screens()) layout.screens.push_back(rectOf(screen->geometry()));
  // The primary rectangle leaves out areas reserved by the desktop, such as task bars, while the
  // list above holds full screen areas. Without a primary screen it keeps its default value.
  if (const QScreen* primary = QGuiApplication::primaryScreen()) layout.primary = rectOf(primary->availableGeometry());
  return layout;
}

void THauptformular::setFileNameBar(const std::string& text) {
  // A file name, in the file system's encoding.
  Panel3->setText(QFile::decodeName(QByteArray::fromStdString(text)));
}

void THauptformular::setLines(kalvox::LineList lines) { ListBox1->setLines(std::move(lines)); }

const kalvox::LineList& THauptformular::lines() const { return ListBox1->lines(); }

int THauptformular::selectedIndex() const { return ListBox1->selectedIndex(); }

void THauptformular::setSelectedIndex(int index) { ListBox1->setSelectedIndex(index); }

kalvox::View THauptformular::view() const {
  // One of the two view buttons is always down, so asking ToolButton4 is enough.
  return ToolButton4->isChecked() ? kalvox::View::Emote : kalvox::View::Speech;
}

OutputMode THauptformular::outputMode() const {
  if (ToolButton7->isChecked()) return OutputMode::Shouted;
  if (ToolButton8->isChecked()) return OutputMode::Whispered;
  return OutputMode::Normal;
}

void THauptformular::setTimerRunning(bool running) {
  if (running) {
    // Starting a timer that is already running begins its interval anew.
    Timer1->start();
  } else {
    Timer1->stop();
  }
}

void THauptformular::showEditor() {
  // Does nothing until setEditor has supplied the editor; exec then returns only when the editor
  // is closed.
  if (Macrobearbeitung != nullptr) Macrobearbeitung->exec();
}

// The text stays in the strip until it is replaced, giving way to a hint while the pointer is over
// a button. An empty text clears it.
void THauptformular::showSendProblem(const std::string& brief) { Panel1->setRestingText(brief); }
