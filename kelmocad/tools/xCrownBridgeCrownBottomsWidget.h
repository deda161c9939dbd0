#pragma once
// xCrownBridgeCrownBottomsWidget: the tool that builds the bottoms of crowns (tool id 45).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeCrownBottomsWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownBottomsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Crown Bottoms"); }
};
