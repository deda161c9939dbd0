#pragma once
// TClippPlanes: the clipping-plane control of the 3D view's volume.  The collection holds a pair
// (sub kinds 0 and 28) and switches both together.
//
// This is the control's early form: the kind and the state the collection sets; it draws nothing
// and clips nothing yet.
//
// @sa TControl3DCollection

#include "TControl3D.h"

class TClippPlanes : public TControl3D {
  Q_OBJECT

 public:
  TClippPlanes();
  ~TClippPlanes() override;

  // Kind 11 and the construction values of the base; disabled.
  void Reset() override;
};
