#pragma once
// xCrownBridgeShrinkingWidget: the tool that shrinks crowns (tool id 54).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeShrinkingParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeShrinkingWidget : public xWidget {
 public:
  explicit xCrownBridgeShrinkingWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Shrinking"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeShrinkingParams.get()}}; }

 private:
  std::unique_ptr<xCrownBridgeShrinkingParams> crownBridgeShrinkingParams =
      std::make_unique<xCrownBridgeShrinkingParams>();
};
