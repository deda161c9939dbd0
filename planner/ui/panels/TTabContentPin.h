#pragma once
// TTabContentPin: the fixation-pin table of the implant planning panel, on the implant table.
//
// Until its own rows come it keeps the implant table's base but lists nothing, refreshes no row
// and locks nothing.
//
// @sa TTabContentImplant

#include "TTabContentImplant.h"

class TTabContentPin : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentPin(QWidget* parent = nullptr) : TTabContentImplant(parent) { setObjectName("TTabContentPin"); }

  void UpdateRow(TObject3D* /*object*/) override {}
  void AddRow(TObject3D* /*object*/, bool /*finishRow*/) override {}
  void SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) override {}
};
