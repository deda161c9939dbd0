#pragma once
// xCrownBridgeConnectorsWidget: the tool that edits the connectors of a bridge (tool ids 55, 56).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeConnectorsWidget : public xWidget {
 public:
  explicit xCrownBridgeConnectorsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Connectors"); }
};
