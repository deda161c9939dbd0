#pragma once
// xCrownBridgeCrownMergeWidget: the tool that merges the crowns of a bridge (tool id 49).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xCrownBridgeCrownMergeWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownMergeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Crown Merge"); }
};
