#pragma once
// TClickSlider: a slider that follows the mouse without a press on its handle.  While the left
// button is held, the value follows the pointer over the whole groove:
//   vertical, height H:   value = (max - min) x (H - y) / H + min        (integer arithmetic)
//   horizontal, width W:  value = min + (max - min) x (x x 1.1) / W      (truncated)
// The factor 1.1 lets a horizontal slider reach its maximum before the pointer reaches the right
// end; the slider clamps what lies beyond.  An inverted slider is set to max - value.
//
// Presses, releases and wheel turns are not the slider's: they travel on to the parent, which
// calls GrabHandle on a press.  GrabHandle moves the pointer onto the handle's centre (through
// the pointer mover, replaceable for tests) and drops the one move event that jump causes.
//
// Lives on the GUI thread and belongs to its Qt parent.

#include <QPoint>
#include <QSlider>

#include <functional>

class TClickSlider : public QSlider {
  Q_OBJECT

 public:
  // Moves the mouse pointer to a global position (QCursor::setPos by default).
  using PointerMover = std::function<void(const QPoint& global)>;

  explicit TClickSlider(QWidget* parent = nullptr);
  ~TClickSlider() override;

  // Puts the pointer on the handle's centre and remembers the value it was grabbed at.
  void GrabHandle();
  // The row's name for the same step: a press on the row starts the drag at the handle.
  void StartDragAtHandle() { GrabHandle(); }
  // The last followed value (before inversion) minus the grabbed value.
  int GetDelta() const { return delta; }
  int GetGrabValue() const { return grabValue; }

  // Installs a pointer mover for every click slider and returns the one it replaces; an empty
  // mover restores QCursor::setPos.
  static PointerMover SetPointerMover(PointerMover mover);

 Q_SIGNALS:
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int delta = 0;
  int grabValue = 0;
  bool skipNextMove = false;
};
