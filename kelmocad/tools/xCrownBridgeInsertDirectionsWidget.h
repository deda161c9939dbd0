#pragma once
// xCrownBridgeInsertDirectionsWidget: the tool that sets the insertion directions of crowns (tool
// id 44).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeInsertDirectionsWidget : public xWidget {
 public:
  explicit xCrownBridgeInsertDirectionsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Insert Directions"); }
};
