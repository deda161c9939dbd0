#pragma once
// TMIPIndicator: the indicator of the slab (MIP) thickness in the plane views.
//
// This is the control's early form: the kind and the state the collection sets; it draws
// nothing yet.
//
// @sa TCPRMIPIndicator, TControl3DCollection

#include "TControl3D.h"

class TMIPIndicator : public TControl3D {
  Q_OBJECT

 public:
  TMIPIndicator();
  ~TMIPIndicator() override;

  // Kind 14 and the construction values of the base; disabled.
  void Reset() override;
};
