/*
 * Shows the dialog in which one entry's text is typed, and leaves the decisions to TextEntry. The
 * first show builds the controls, and each show the program asks for then centres the window and
 * fills caption, label, notice and field from logic_.setUp(). The tick button passes the typed
 * text to logic_ and closes the dialog only if it is accepted; the cross button rejects. Texts
 * from the logic arrive as Windows-1252 and are converted for Qt, while the typed text goes back
 * as UTF-8.
 */
#include "EingabeX.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "CaptionStrip.h"
#include "EditorTexts.h"
#include "Fonts.h"
#include "Look.h"
#include "MacrobearbeitungX.h"
#include "Pictures.h"
#include "QtText.h"
#include "ScreenCentre.h"
#include "ToolButtons.h"
#include "TypingLimit.h"
#include "Win1252.h"

using kalvox::ui::Picture;
using kalvox::ui::picture;

namespace {

namespace layout = kalvox::look::entry;
constexpr int kClientWidth = layout::kClientWidth;
constexpr int kClientHeight = layout::kClientHeight;
// The tool bar and its buttons are the editor's.
constexpr int kToolBarHeight = kalvox::look::editor::kToolBarHeight;
const QSize kButtonSize(kalvox::look::editor::kButtonWidth, kalvox::look::editor::kButtonHeight);
constexpr int kImageSize = kalvox::look::editor::kImageSize;

QRect rectOf(layout::Box box) { return QRect(box.left, box.top, box.width, box.height); }

}  // namespace

// Sets only the window's size and font. The control pointers stay null until the first show, so
// nothing may use them before that.
TEingabe::TEingabe(kalvox::AppState&, kalvox::Dialogs& dialogs, TMacrobearbeitung& editor, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), logic_(editor.logic(), dialogs) {
  setObjectName(QStringLiteral("Eingabe"));
  kalvox::ui::makeFixedDialog(*this, kClientWidth, kClientHeight);
  setFont(kalvox::ui::tahoma(kalvox::ui::kFormFontPixels));
}

void TEingabe::buildControls() {
  // Edit1 doubles as the mark that the controls exist; later shows reuse them, and their signals
  // are connected just once.
  if (Edit1 == nullptr) createControls();
}

void TEingabe::createControls() {
  using namespace kalvox::ui;
  // The dialog is the parent of the controls made here, so Qt deletes them with it and the raw
  // pointers need no cleanup.
  Panel1 = new CaptionStrip(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, kClientWidth, kCaptionStripHeight);

  ToolBar1 = makeToolBar(QStringLiteral("ToolBar1"), kToolBarHeight, this);
  ToolBar1->setGeometry(0, kCaptionStripHeight, kClientWidth, kToolBarHeight);
  ToolButton1 = addToolButton(ToolBar1, QStringLiteral("ToolButton1"), picture(Picture::GreenTick), kButtonSize,
                              kImageSize);
  ToolButton2 = addToolButton(ToolBar1, QStringLiteral("ToolButton2"), picture(Picture::CloseCross), kButtonSize,
                              kImageSize);

  const QFont bold = tahoma(kFormFontPixels, true);
  StaticText1 = new QLabel(this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setGeometry(rectOf(layout::kStaticText1));
  StaticText1->setFont(bold);
  StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
  StaticText1->setLineWidth(1);
  StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(rectOf(layout::kEdit1));
  Edit1->setFont(bold);
  typingLimit_ = new TypingLimit(*Edit1, kalvox::editor::kTypingLimit);
  Edit1->setValidator(typingLimit_);

  Label1 = new QLabel(fromWin1252(kalvox::editor::texts::markerNotice()), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(bold);
  // Wider than designed when the fallback font is wider than Tahoma, so the notice is never cut.
  QRect label = rectOf(layout::kLabel1);
  // Takes the larger width: a designed 200 with a hint of 230 gives 230, while a hint of 180
  // leaves it at 200.
  label.setWidth(std::max(label.width(), Label1->sizeHint().width()));
  Label1->setGeometry(label);
  QPalette red = Label1->palette();
  red.setColor(QPalette::WindowText, QColor(layout::kNoticeText.red, layout::kNoticeText.green, layout::kNoticeText.blue));
  Label1->setPalette(red);
  // Starts hidden; FormShow decides at each show whether the notice applies.
  Label1->hide();

  Panel1->watch(ToolButton1, kalvox::editor::texts::entryButtonHint(1));
  Panel1->watch(ToolButton2, kalvox::editor::texts::entryButtonHint(2));
  // The strip reports which watched control the pointer entered or left, and the handlers pass
  // that back to it through run, like the clicks below.
  Panel1->setHandlers([this](QObject* control) { run([&] { Ausgabefunktion(control); }); },
                      [this](QObject* control) { run([&] { Ausgabeverlassen(control); }); });
  connect(ToolButton1, &QToolButton::clicked, this, [this] { run([this] { ToolButton1Click(); }); });
  connect(ToolButton2, &QToolButton::clicked, this, [this] { run([this] { ToolButton2Click(); }); });
}

void TEingabe::setVisible(bool visible) {
  // show() and exec() both come through here, so the controls are ready before showEvent calls
  // FormShow, which uses them unchecked.
  if (visible) buildControls();
  QDialog::setVisible(visible);
}

void TEingabe::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Running FormShow for those would replace the text being typed.
  if (!event->spontaneous()) {
    kalvox::ui::centreOnScreen(*this);
    run([this] { FormShow(); });
  }
  QDialog::showEvent(event);
}

// QDialog would take Escape as a rejection and Return as a click on a default button, so these
// keys must not reach it.
void TEingabe::keyPressEvent(QKeyEvent* event) {
  // No keys confirm or cancel: Return and Escape do nothing here.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void TEingabe::FormShow() {
  const auto setup = logic_.setUp();
  setWindowTitle(kalvox::ui::fromWin1252(setup.caption));
  StaticText1->setText(kalvox::ui::fromWin1252(setup.label));
  Label1->setVisible(setup.markerNoticeShown);
  // The field is filled through the typing limit, not through Edit1 directly, and this replaces
  // whatever an earlier show left in it.
  typingLimit_->setText(kalvox::ui::fromWin1252(setup.fieldText));
  Edit1->setFocus();
}

void TEingabe::ToolButton1Click() {
  // When confirmTyped returns false the dialog stays open with the typed text still in the field.
  if (logic_.confirmTyped(Edit1->text().toUtf8().toStdString())) accept();
}

void TEingabe::ToolButton2Click() { reject(); }

void TEingabe::Ausgabefunktion(QObject* control) { Panel1->pointerEntered(control); }
void TEingabe::Ausgabeverlassen(QObject*) { Panel1->pointerLeft(); }
