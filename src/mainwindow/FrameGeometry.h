#pragma once
// The outer frame of a top-level window, decorations included, as the window manager draws it.
// Qt positions a window by its frame but sizes it by its inner area, and learns the frame's
// size only once the window manager has framed the window: until then the outer size asked for
// is remembered and applied as soon as the frame is known.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

namespace kalvox::ui {

class FrameGeometry : public QObject {
  Q_OBJECT

 public:
  // Moves a shown window's frame straight at the window system. Window managers keep a window
  // that asks to go where no screen shows it partly on screen; parking it off screen needs the
  // frame moved anyway, or, where a compositor keeps every window on screen, the window taken
  // out of sight where it stands. The move after one off screen goes this way too, to bring it
  // back.
  using DirectMove = std::function<void(WId window, QPoint position)>;
  // Reads a shown window's frame position from the window system. Qt keeps the position it asked
  // for when a window manager ignores the request without a word (sway places floating windows
  // itself), and where the window stands is what is stored.
  using DirectPosition = std::function<std::optional<QPoint>(WId window)>;

  explicit FrameGeometry(QWidget& window);

  void setDirectMove(DirectMove move) { directMove_ = std::move(move); }
  void setDirectPosition(DirectPosition read) { directPosition_ = std::move(read); }

  // To be called once the window's native window exists (after it was first shown): from then
  // on the frame is watched for the window manager's framing. Positions set before then reach
  // the window manager as the frame's position when it maps the window.
  void attach();

  QPoint position() const;
  QSize size() const;
  // Left and top are often set one after the other; the window moves once, to where both say,
  // when the current event has been handled.
  void moveTo(QPoint position);
  void resizeTo(QSize outerSize);

  // The least outer size; the window manager keeps the user from going below it.
  void setMinimumOuterSize(QSize size);

  // Whether the window manager has framed the window, so that the frame's size is known.
  bool framed() const noexcept { return framed_; }

 signals:
  // The window has been framed and the outer size asked for until then applied.
  void becameFramed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMargins margins() const;
  void applyOuterSize(QSize outerSize);
  void applyRequestedPosition();

  QWidget& window_;
  DirectMove directMove_;
  DirectPosition directPosition_;
  bool framed_ = false;
  bool moveScheduled_ = false;
  bool movedDirectly_ = false;
  std::optional<QSize> pendingSize_;
  std::optional<QPoint> requestedPosition_;
  QSize minimumOuter_;
};

}  // namespace kalvox::ui
