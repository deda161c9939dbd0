#pragma once
// TTabContentPin: the fixation-pin table of the implant planning panel, on the implant table.
// One row per live fixation pin: the editable name ("pin_1", ...), the pin's diameter and
// length in millimetres and the generic buttons.  A pin's size comes with its file and is not
// edited here.
//
// Columns: 0 name, 1 "Diameter", 2 "Length", 3 "Attributes" (colour, show/hide, lock, delete),
// 4 radio (shown first).
//
// @sa TTabContentImplant, TImplant

#include "TTabContentImplant.h"

class TTabContentPin : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentPin(QWidget* parent = nullptr);

  // The pin a row stands for: a live fixation pin, else null.
  static TImplant* RowPin(TObject3D* object);

  void UpdateRow(TObject3D* object) override;
  void FillTable(bool finishRow) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool finishRow) override;
  // Pins are placed with the planning tool, not started from the table.
  void StartNewObject(TObject3D** created) override;
};
