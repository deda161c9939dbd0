#pragma once
// TCPRMIPIndicator: the slab (MIP) thickness indicator of the panoramic view.
//
// This is the control's early form: the kind and the state the collection sets; it draws
// nothing yet.
//
// @sa TMIPIndicator, TControl3DCollection

#include "TMIPIndicator.h"

class TCPRMIPIndicator : public TMIPIndicator {
  Q_OBJECT

 public:
  TCPRMIPIndicator();
  ~TCPRMIPIndicator() override;

  // Kind 15 and the construction values of the base; disabled.
  void Reset() override;
};
