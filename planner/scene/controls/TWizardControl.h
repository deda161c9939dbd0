#pragma once
// TWizardControl: the coordinate system of the wizard's steps.  It is a cursor cross of its own
// (the same mouse, wheel and frame), enabled while a wizard step shows its views; the control
// collection hands it out as the coordinate system when the first cursor cross is disabled.
//
// @sa TCoordinateSystem, TControl3DCollection

#include "TCoordinateSystem.h"

class TWizardControl : public TCoordinateSystem {
  Q_OBJECT

 public:
  TWizardControl();
  ~TWizardControl() override;

  // Kind 21 and the construction values of the base; disabled.
  void Reset() override;
};
