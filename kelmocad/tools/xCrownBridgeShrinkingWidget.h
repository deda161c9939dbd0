#pragma once
// xCrownBridgeShrinkingWidget: the tool that shrinks crowns (tool id 54).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeShrinkingWidget : public xWidget {
 public:
  explicit xCrownBridgeShrinkingWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Shrinking"); }
};
