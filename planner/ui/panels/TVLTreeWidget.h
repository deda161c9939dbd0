#pragma once
// TVLTreeWidget: the check tree of the object groups panel.  Top-level rows are groups of
// planning objects, their children one object or one part of an implant; the check box says
// whether it is to be shown.  Over a plain tree it adds:
//  - one hover slider (a bare TVLSlider) laid over the top edge of the row under the mouse; it
//    sets the opacity of that row's object or implant part, of every child of a group row, or of
//    the volume on the "dicomimage" row;
//  - a preview: hovering the row of a hidden, unchecked object shows it; when the mouse moves to
//    another row or leaves the tree, every previewed row falls back to its check box (not while
//    the collection runs a collision check, whose message boxes take the mouse away);
//  - presses: a middle press toggles a row's check box and emits itemClicked(row, 0); a press on
//    an implant, nerve or object row goes to the 3D collection's context handling while the CAD
//    module is not created.
//
// Row data in column 0: kObjectRole the planning object (an address; 0 on group rows), kKeyRole
// the row key (the same on a group row and its children), kPreviewRole true while the hover
// preview shows the row's object.  A row's object is used only while the main window's 3D
// collection still holds it, so a row left over from an object that went is inert.
//
// The row keys the tree tells apart: the part keys "abutment", "secondabutment", "centerline",
// "scanabutment", "secondScanAbt", "analogs" and "sleeve" act on that part of the implant (a
// row whose object is no implant is left alone); "dicomimage" is the volume; any other key acts
// on the object itself.  The static Part* operations are that one dispatch, shared with the
// groups panel.
//
// The tree never scrolls by the wheel and has no vertical scroll bar of its own: its owner sizes
// it by contentHeight.  GUI thread only; it reaches the render window, the layout manager and the
// 3D collection through the global main window.
//
// @sa TGroupWidget, TVLSlider

#include <QPoint>
#include <QString>
#include <QTreeWidget>

class QMouseEvent;
class TObject3D;
class TVLSlider;

class TVLTreeWidget : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int kObjectRole = Qt::UserRole + 1;
  static constexpr int kKeyRole = Qt::UserRole + 2;
  static constexpr int kPreviewRole = Qt::UserRole + 3;

  explicit TVLTreeWidget(QWidget* parent = nullptr);
  ~TVLTreeWidget() override;

  // The height that shows every top-level row and the children of the expanded ones: rows x row
  // height + 5, the row height 17 until an expanded child's visual height is known.
  int contentHeight() const;
  // The current width and contentHeight.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TVLSlider* HoverSlider() const { return hoverSlider; }

  // ---- the row-key dispatch -------------------------------------------------------------------
  static bool IsPartKey(const QString& key);
  // Whether the key's part (the object itself for other keys) is shown; false for a part key
  // when the object is no implant.
  static bool IsPartVisible(TObject3D* object, const QString& key);
  // Shows or hides the key's part; nothing for a part key when the object is no implant.
  static void SetPartVisible(TObject3D* object, const QString& key, bool visible);
  // Shows the part the way the preview does (the sleeve is built anew).
  static void PreviewPart(TObject3D* object, const QString& key);
  // Opacity of the key's part in percent; 0 for a part key when the object is no implant.
  static int PartOpacity(TObject3D* object, const QString& key);
  static void SetPartOpacity(TObject3D* object, const QString& key, int percent);

  // The row's object while the main window's 3D collection holds it; null otherwise.
  static TObject3D* ObjectOf(const QTreeWidgetItem* row);
  // The value kObjectRole holds for an object (0 for none).
  static QVariant ObjectValue(TObject3D* object);

 public slots:
  void sliderValueChanged(int value);
  void sliderReleased();
  void itemClickedSlot(QTreeWidgetItem* item);
  void mousePressedSlot(QTreeWidgetItem* item, QMouseEvent* event);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void placeSlider(TObject3D* object, QTreeWidgetItem* row, bool groupOrVolume);
  void restoreHoverPreviews(QTreeWidgetItem* exceptRow);
  void forwardPress(QTreeWidgetItem* row, QMouseEvent* event);
  // Checks the row with the tree's signals blocked.
  void CheckSilently(QTreeWidgetItem* row);

  TVLSlider* hoverSlider = nullptr;
  QPoint lastMousePosition;
  bool mouseInside = false;
};
