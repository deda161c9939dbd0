#pragma once
// xCrownBridgeSelectAreaWidget: the tool that selects an area of a crown-and-bridge reconstruction
// (tool ids 46-48).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xCrownBridgeSelectAreaParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeSelectAreaWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xCrownBridgeSelectAreaWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Select Area"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeSelectAreaParams.get()}}; }

 private:
  std::unique_ptr<xCrownBridgeSelectAreaParams> crownBridgeSelectAreaParams =
      std::make_unique<xCrownBridgeSelectAreaParams>();
};
