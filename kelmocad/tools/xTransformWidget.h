#pragma once
// xTransformWidget: the base of the manipulators that move, turn and scale one scene object; a
// widget without the undo marker, so that its drags file their groups on the object.
//
// @warning GUI thread only.

#include "xWidget.h"

class xTransformWidget : public xWidget {
 public:
  xTransformWidget() : xWidget(false) {}
};
