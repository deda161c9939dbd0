#pragma once
// TTabContentNerve: the nerve-canal table of the implant planning panel, on the object table base.
//
// Until its own rows come it builds the base's table but lists nothing, refreshes no row and
// locks nothing.
//
// @sa TTabContent

#include "TTabContent.h"

class TTabContentNerve : public TTabContent {
  Q_OBJECT

 public:
  explicit TTabContentNerve(QWidget* parent = nullptr) : TTabContent(parent) { setObjectName("TTabContentNerve"); }

  void UpdateRow(TObject3D* /*object*/) override {}
  void FillTable(bool /*finishRow*/) override {}
  void StartNewObject(TObject3D** created) override {
    if (created) *created = nullptr;
  }
  void SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) override {}
};
