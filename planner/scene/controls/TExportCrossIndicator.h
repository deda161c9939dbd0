#pragma once
// TExportCrossIndicator: the indicator of the cross sections chosen for export.
//
// This is the control's early form: the kind and the state the collection sets; it draws
// nothing yet.
//
// @sa TCrossIndicator, TControl3DCollection

#include "TCrossIndicator.h"

class TExportCrossIndicator : public TCrossIndicator {
  Q_OBJECT

 public:
  TExportCrossIndicator();
  ~TExportCrossIndicator() override;

  // Kind 36 and the construction values of the base; disabled.
  void Reset() override;
};
