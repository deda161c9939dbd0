#pragma once
// xCrownBridgeWaxupShrinkingWidget: the tool that shrinks a crown-and-bridge wax-up (tool id 76).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeWaxupShrinkingParams.h"
#include "xModelationParams.h"
#include "xModelationModes.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeWaxupShrinkingWidget : public xWidget {
 public:
  // Its five modelling buttons switch its mode (one of them on).
  explicit xCrownBridgeWaxupShrinkingWidget(xObject* params) : xWidget(false) {
    (void)params;
    xInstallModeSwitch(*modelationParams, xModelationGroup(*modelationParams));
  }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Waxup Shrinking"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), crownBridgeWaxupShrinkingParams.get()},
            {GetTitle(), modelationParams.get()}};
  }

 private:
  std::unique_ptr<xCrownBridgeWaxupShrinkingParams> crownBridgeWaxupShrinkingParams =
      std::make_unique<xCrownBridgeWaxupShrinkingParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
};
