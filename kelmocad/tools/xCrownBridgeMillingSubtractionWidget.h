#pragma once
// xCrownBridgeMillingSubtractionWidget: the tool that subtracts the milling tool's reach from
// crowns (tool id 59).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeMillingSubtractionWidget : public xWidget {
 public:
  xCrownBridgeMillingSubtractionWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Milling Subtraction"); }
};
