#pragma once
// TCrossIndicator: the indicator of the cross-section positions in the plane views.
//
// This is the control's early form: the kind and the state the collection sets; it draws
// nothing yet.
//
// @sa TCPRCrossIndicator, TExportCrossIndicator, TControl3DCollection

#include "TControl3D.h"

class TCrossIndicator : public TControl3D {
  Q_OBJECT

 public:
  TCrossIndicator();
  ~TCrossIndicator() override;

  // Kind 16 and the construction values of the base; disabled.
  void Reset() override;
};
