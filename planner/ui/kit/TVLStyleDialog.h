#pragma once
// TVLStyleDialog: the frameless dark frame of the floating tool boxes.  A title bar (a title
// label that drags the frame, a hidden minimise button and a close button), a white line under
// it, and a content panel ("toolBoxPnl") whose layout takes the content widget.
//
// Window flags are frameless, stay-on-top and customised with no window type: with a parent the
// frame is a child widget placed in the parent's coordinates, without one a top-level window.
// It deletes itself when it is closed, accepted or rejected, unless the owner turns
// Qt::WA_DeleteOnClose off; with keepContent set it hands its content widget back (out of the
// panel, without parent) before it is destroyed.
//
// Border zones: the four 4-pixel corners and edges of the frame give resize cursors (BorderZone).
// A left press in a zone records it with the frame's geometry; moving the pointer with the button
// held then resizes the frame from that side (never below its minimum size); a release ends it.
// Not resizable, the frame ignores its borders.
//
// GUI thread only.
//
// @sa TVLToolBoxWidget

#include "TClickLabel.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QLabel;
class QVBoxLayout;
class TVLButton;

class TVLStyleDialog : public QDialog {
  Q_OBJECT
 public:
  // No zone under the pointer.
  static constexpr int kNoZone = 11;
  // Width of a border zone; a pointer counts only strictly inside a zone's rectangle.
  static constexpr int kZoneWidth = 4;

  TVLStyleDialog(QWidget* content, QWidget* parent = nullptr);
  ~TVLStyleDialog() override;

  // The title label's text; turns mouse tracking on for the frame.
  void SetTitle(const QString& title);

  // The zone (0-7) under a point of a frame of the given size, or kNoZone: 0 top-left, 1
  // top-right, 2 bottom-left, 3 bottom-right, 4 top, 5 bottom, 6 left, 7 right.
  static int BorderZone(const QSize& frameSize, const QPoint& point);
  // The cursor of a zone (Qt::ArrowCursor for kNoZone).
  static Qt::CursorShape ZoneCursor(int zone);
  // The geometry after the pointer moved by delta while a zone was held, from the geometry at the
  // press; the frame keeps at least the minimum size, its opposite sides stay where they were.
  static QRect ResizedGeometry(const QRect& pressed, int zone, const QPoint& delta, const QSize& minimum);

  bool keepContent = false;
  bool resizable = true;

  QWidget* GetContent() const { return content; }
  TClickLabel* GetTitleLabel() const { return titleLbl; }
  TVLButton* GetCloseButton() const { return closeBtn; }
  TVLButton* GetMinimizeButton() const { return minimizeBtn; }
  // The layout of the content panel, where the content widget goes.
  QVBoxLayout* GetContentLayout() const { return contentLayout; }
  QWidget* GetContentPanel() const { return toolBoxPnl; }
  // The zone of the last left press (kNoZone when none), -1 after a release.
  int GetPressZone() const { return pressZone; }

 public slots:
  void moveGWSlot(QPoint pMouse);
  void clickedGWSlot(const QPoint* pMouse);
  void reject() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  // Sets or clears the border cursor for a point; returns the zone.
  int TrackZone(const QPoint& point);

  QPoint dragOrigin;
  QRect pressGeometry;
  int pressZone = -1;
  QPoint pressGlobal;
  QPointer<QWidget> content;

  TClickLabel* titleLbl = nullptr;
  TVLButton* minimizeBtn = nullptr;
  TVLButton* closeBtn = nullptr;
  QLabel* titleLine = nullptr;
  QWidget* toolBoxPnl = nullptr;
  QVBoxLayout* contentLayout = nullptr;
};
