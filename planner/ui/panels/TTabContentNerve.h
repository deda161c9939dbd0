#pragma once
// TTabContentNerve: the nerve-canal table of the implant planning panel, on the object table
// base.  One row per nerve of the 3D collection (nerves deleted but kept for undo are left out):
// the name, the canal's diameter in millimetres (typed into a spin box, the canal follows), the
// canal's length and the generic buttons.  A nerve still being drawn gets the finish-drawing row
// instead.
//
// Columns: 0 name, 1 "Diameter", 2 "Length", 3 "Attributes" (colour, show/hide, lock, delete),
// 4 radio (shown first).
//
// @sa TTabContent, TNerve

#include "TTabContent.h"

class TNerve;

class TTabContentNerve : public TTabContent {
  Q_OBJECT

 public:
  explicit TTabContentNerve(QWidget* parent = nullptr);

  // The nerve a row stands for: a live nerve of the collection, else null.
  static TNerve* RowNerve(TObject3D* object);

  void UpdateRow(TObject3D* object) override;
  void FillTable(bool finishRow) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  // New nerves are drawn in the nerve layout, not started from the table.
  void StartNewObject(TObject3D** created) override;
  void SetRowsLocked(const QList<int>& rows, bool enabled) override;

 public slots:
  void diameterSlot(double value);
  void lengthLblSlot();
};
