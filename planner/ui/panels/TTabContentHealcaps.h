#pragma once
// TTabContentHealcaps: the healing-cap rows of the implant planning panel.  Its slots serve row
// widgets that carry their implant as every table's rows do (TTabContent::ObjectOf): a colour
// button, a checkable show/hide button (the healing cap shown, else the abutment in its place),
// an edit button (the implant library) and a remove button.
//
// @sa TTabContentImplant

#include "TTabContentImplant.h"

class TTabContentHealcaps : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentHealcaps(QWidget* parent = nullptr) : TTabContentImplant(parent) {}

 public slots:
  void buttonColorSlot();
  void buttonVisibleSlot();
  void editHealingCapSlot();
  void buttonDeleteSlot();
};
