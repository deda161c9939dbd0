#pragma once
// TCPRCrossIndicator: the indicator of the cross-section positions in the panoramic view; it
// keeps the cross sections' tilt (the control's tilt member).
//
// This is the control's early form: the kind and the state the collection sets; it draws
// nothing yet.
//
// @sa TCrossIndicator, TControl3DCollection

#include "TCrossIndicator.h"

class TCPRCrossIndicator : public TCrossIndicator {
  Q_OBJECT

 public:
  TCPRCrossIndicator();
  ~TCPRCrossIndicator() override;

  // Kind 17 and the construction values of the base; disabled.
  void Reset() override;
};
