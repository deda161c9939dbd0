#pragma once
// xCrownBridgeWaxupShrinkingWidget: the tool that shrinks a crown-and-bridge wax-up (tool id 76).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeWaxupShrinkingWidget : public xWidget {
 public:
  explicit xCrownBridgeWaxupShrinkingWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Waxup Shrinking"); }
};
