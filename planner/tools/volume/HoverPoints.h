#pragma once
// HoverPoints: turns any widget into an editor of draggable control points (handles).  It filters
// the widget's events, draws its handles on top of whatever the widget paints, and lets the user
// add, select and drag handles with the mouse or with fingers.  Every handle has a position in
// widget pixels, a fill colour and a lock word that pins it to the left (1) or right (2) edge.
//
// Two forms:
//  - the curve form: handles joined by a polyline; with sort order 1 the positions stay sorted by
//    x; a left press on empty space inserts a white handle;
//  - the window form: exactly two handles on a horizontal bar at y = point height - 1, no line;
//    a drag on empty space moves both handles together.
//
// Every change is announced by pointsChanged; `isReleased` tells whether the change was the
// left-button release that ends a drag.  Only positions are sorted: colours and locks stay with
// their index, so the two pinned ends stay the first and last handle.
//
// GUI thread only.  The editor is a child of its widget and lives as long as it.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPen>
#include <QPolygonF>
#include <QSizeF>
#include <QVector>

class QWidget;

class HoverPoints : public QObject {
  Q_OBJECT
 public:
  enum PointShape { CircleShape = 0 };
  enum LockType : unsigned { LockToLeft = 1, LockToRight = 2 };

  HoverPoints(QWidget* widget, int shape);

  bool eventFilter(QObject* object, QEvent* event) override;

  // Replaces every handle: each point is clamped to the widget (no lock applies), held at the
  // bar's height in the window form, and takes the colour of the same index; the locks become
  // 0.  A changed count forgets the fingers.  No signal.
  void setPoints(const QPolygonF& points, const QVector<QColor>& colors);
  const QPolygonF& points() const { return points_; }
  QVector<QColor> pointColors() const { return colors_; }
  QVector<unsigned> pointLocks() const { return locks_; }
  void setPointColor(int index, const QColor& color);
  // Takes effect at the handle's next move.
  void lockPoint(int index, unsigned lock);
  // Removes an unlocked handle with its colour and lock; a locked one stays.  No signal.
  void removePoint(int index);

  // x / width and 1 - y / height.
  double normalizedX(int index) const;
  double normalizedY(int index) const;
  // Move the handle along one axis (through movePoint, no signal).
  void setNormalizedX(int index, double value);
  void setNormalizedY(int index, double value);

  // Clamps to the widget, applies the lock, holds the bar's height in the window form; with
  // `emitChange` announces the change as not released.
  void movePoint(int index, const QPointF& point, bool emitChange = true);
  // Stores `released`, sorts the positions when asked (the current handle stays current), emits.
  void emitPointsChanged(bool released);

  void setWindowMode(bool on);
  bool isWindowMode() const { return windowMode_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  int sortOrder() const { return sortOrder_; }
  void setConnection(int connection) { connection_ = connection; }
  int connection() const { return connection_; }
  QSizeF pointSize() const { return pointSize_; }
  bool isReleased() const { return released_; }
  bool isEnabled() const { return enabled_; }
  int currentIndex() const { return currentIndex_; }
  int heldByFingers() const { return touchPoints_.size(); }
  // The index of the first handle whose circle holds `position`, -1 for none.
  int hitTest(const QPointF& position) const;
  // The outline colour of a handle of the fill colour: white for a grey value up to 125.
  static QColor outlineColor(const QColor& fill);

 public slots:
  void setEnabled(bool enabled);
  void setDisabled(bool disabled) { setEnabled(!disabled); }

 signals:
  void pointsChanged(const QPolygonF& points);

 private:
  void paintPoints();
  QPointF clamped(const QPointF& point) const;
  bool handleMousePress(class QMouseEvent* event);
  bool handleMouseRelease(class QMouseEvent* event);
  bool handleMouseMove(class QMouseEvent* event);
  void handleResize(class QResizeEvent* event);
  bool handleTouch(class QTouchEvent* event);
  void insertPoint(const QPointF& position);

  QWidget* widget_;
  QPolygonF points_;
  QVector<QColor> colors_;
  QVector<unsigned> locks_;
  int sortOrder_ = 0;
  int connection_ = 1;
  QSizeF pointSize_{11, 11};
  int currentIndex_ = -1;
  bool enabled_ = true;
  bool windowMode_ = false;
  bool released_ = false;
  int pressX_ = 0;
  int handle0PressX_ = 0;
  int handle1PressX_ = 0;
  QHash<int, int> touchPoints_;
  QPen pointPen_;
  QPen connectionPen_;
};
