#pragma once
// TVLSlider: a settings slider row without texts that the object tree lays over the row under
// the mouse.  Its owner sets two dynamic properties: "item_pointer", the tree item it lies over
// (may be null), and "implant_pointer", the planning object of that row (or 0 when the row acts
// on a group's children or on the volume).
//
// A middle press toggles the item's check box (column 0) and reports itemClicked; any other press
// reports mousePressed with the item and, unless it is a right press, grabs the handle like a
// row (so a right press never restores the default here).  One wheel event moves one page step
// (three with Ctrl).

#include "TVLSettingsSlider.h"

class QMouseEvent;
class QTreeWidgetItem;

class TVLSlider : public TVLSettingsSlider {
  Q_OBJECT

 public:
  explicit TVLSlider(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TVLSlider() override;

  // The "item_pointer" property: the tree item, or null.
  QTreeWidgetItem* Item() const;
  void SetItem(QTreeWidgetItem* item);

 signals:
  void itemClicked(QTreeWidgetItem* item);
  void mousePressed(QTreeWidgetItem* item, QMouseEvent* event);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};
