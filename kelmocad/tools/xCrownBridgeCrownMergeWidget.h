#pragma once
// xCrownBridgeCrownMergeWidget: the tool that merges the crowns of a bridge (tool id 49).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeCrownMergeParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeCrownMergeWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownMergeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Crown Merge"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeCrownMergeParams.get()}}; }

 private:
  std::unique_ptr<xCrownBridgeCrownMergeParams> crownBridgeCrownMergeParams =
      std::make_unique<xCrownBridgeCrownMergeParams>();
};
