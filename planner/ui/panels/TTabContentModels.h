#pragma once
// TTabContentModels: the model table of the implant planning panel, on the tool table base.
//
// Its own columns, the choice of its objects and its slots come with the guide-tool library's
// pages; until then it keeps the implant table's base but lists nothing, refreshes no row and
// locks nothing.

#include "TTabContentTools.h"

class TTabContentModels : public TTabContentTools {
  Q_OBJECT

 public:
  explicit TTabContentModels(QWidget* parent = nullptr) : TTabContentTools(parent) { setObjectName("TTabContentModels"); }

  void UpdateRow(TObject3D* /*object*/) override {}
  void AddRow(TObject3D* /*object*/, bool /*finishRow*/) override {}
  void SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) override {}
};
