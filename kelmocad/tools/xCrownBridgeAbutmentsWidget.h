#pragma once
// xCrownBridgeAbutmentsWidget: the tool that sets up the abutments of a crown-and-bridge
// reconstruction (tool id 75).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeAbutmentsWidget : public xWidget {
 public:
  explicit xCrownBridgeAbutmentsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Abutments"); }
};
