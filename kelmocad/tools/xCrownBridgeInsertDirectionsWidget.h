#pragma once
// xCrownBridgeInsertDirectionsWidget: the tool that sets the insertion directions of crowns (tool
// id 44).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeInsertDirectionsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeInsertDirectionsWidget : public xWidget {
 public:
  explicit xCrownBridgeInsertDirectionsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Insert Directions"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeInsertDirectionsParams.get()}}; }

 private:
  std::unique_ptr<xCrownBridgeInsertDirectionsParams> crownBridgeInsertDirectionsParams =
      std::make_unique<xCrownBridgeInsertDirectionsParams>();
};
