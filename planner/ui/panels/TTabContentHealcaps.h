#pragma once
// TTabContentHealcaps: the healing-cap table of the implant planning panel: one row per implant
// with the healing cap's name and a colour button, a checkable show/hide button (the healing cap
// shown, else the abutment in its place), an edit button (the implant library) and a remove
// button.  The slots serve any widget that carries its implant as every table's rows do
// (TTabContent::ObjectOf).
//
// Columns: 0 name, 1 "Healing cap", 2 "Attributes", 3 radio (shown first).
//
// @sa TTabContentImplant

#include "TTabContentImplant.h"

class TTabContentHealcaps : public TTabContentImplant {
  Q_OBJECT

 public:
  // Index of the edit button in the attribute cell (after the generic four).
  static constexpr int kEditButton = 4;

  explicit TTabContentHealcaps(QWidget* parent = nullptr) : TTabContentImplant(parent) { table = nullptr; }

  void UpdateRow(TObject3D* object) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  void SetRowsLocked(const QList<int>& rows, bool enabled) override;

 public slots:
  void buttonColorSlot();
  void buttonVisibleSlot();
  void editHealingCapSlot();
  void buttonDeleteSlot();
};
