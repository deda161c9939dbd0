#pragma once
// xCrownBridgeCrownBottomsWidget: the tool that builds the bottoms of crowns (tool id 45).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeCrownBottomMinimalThicknessParams.h"
#include "xCrownBridgeCrownBottomsBorderParams.h"
#include "xCrownBridgeCrownBottomsGapParams.h"
#include "xCrownBridgeCrownBottomsMillingParams.h"
#include "xCrownBridgeCrownBottomsUndercutParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeCrownBottomsWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownBottomsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Crown Bottoms"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), crownBridgeCrownBottomsGapParams.get()},
            {GetTitle(), crownBridgeCrownBottomsUndercutParams.get()},
            {GetTitle(), crownBridgeCrownBottomsBorderParams.get()},
            {GetTitle(), crownBridgeCrownBottomsMillingParams.get()},
            {GetTitle(), crownBridgeCrownBottomMinimalThicknessParams.get()}};
  }

 private:
  std::unique_ptr<xCrownBridgeCrownBottomsGapParams> crownBridgeCrownBottomsGapParams =
      std::make_unique<xCrownBridgeCrownBottomsGapParams>();
  std::unique_ptr<xCrownBridgeCrownBottomsUndercutParams> crownBridgeCrownBottomsUndercutParams =
      std::make_unique<xCrownBridgeCrownBottomsUndercutParams>();
  std::unique_ptr<xCrownBridgeCrownBottomsBorderParams> crownBridgeCrownBottomsBorderParams =
      std::make_unique<xCrownBridgeCrownBottomsBorderParams>();
  std::unique_ptr<xCrownBridgeCrownBottomsMillingParams> crownBridgeCrownBottomsMillingParams =
      std::make_unique<xCrownBridgeCrownBottomsMillingParams>();
  std::unique_ptr<xCrownBridgeCrownBottomMinimalThicknessParams> crownBridgeCrownBottomMinimalThicknessParams =
      std::make_unique<xCrownBridgeCrownBottomMinimalThicknessParams>();
};
