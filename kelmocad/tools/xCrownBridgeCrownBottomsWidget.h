#pragma once
// xCrownBridgeCrownBottomsWidget: the tool that builds the bottoms of crowns (tool id 45).
// So far the least tool: it takes no input yet, and owns its parameter objects.  Its panel shows
// "Undercuts Up To" only while undercuts are allowed, the milling tool's diameter and "Flat Tool"
// only while milling is anticipated, and the flat percentage only while a flat tool is anticipated
// as well.

#include "xCrownBridgeCrownBottomMinimalThicknessParams.h"
#include "xCrownBridgeCrownBottomsBorderParams.h"
#include "xCrownBridgeCrownBottomsGapParams.h"
#include "xCrownBridgeCrownBottomsMillingParams.h"
#include "xCrownBridgeCrownBottomsUndercutParams.h"
#include "xParamChange.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeCrownBottomsWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownBottomsWidget(xObject* params) : xWidget(false) {
    (void)params;
    crownBridgeCrownBottomsUndercutParams->AllowUndercuts.OnChanged = [this](bool, bool) { ShowDependentParameters(); };
    crownBridgeCrownBottomsMillingParams->AnticipateMilling.OnChanged = [this](bool, bool) { ShowDependentParameters(); };
    crownBridgeCrownBottomsMillingParams->FlatTool.OnChanged = [this](bool, bool) { ShowDependentParameters(); };
    ShowDependentParameters();
  }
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
  // The visibility of the parameters that depend on a switch, one signal per flag that changed.
  void ShowDependentParameters() {
    using U = xCrownBridgeCrownBottomsUndercutParams;
    using M = xCrownBridgeCrownBottomsMillingParams;
    U& u = *crownBridgeCrownBottomsUndercutParams;
    M& m = *crownBridgeCrownBottomsMillingParams;
    xChangeVisible(u, u.UndercutsUpTo, u.AllowUndercuts.GetValue(), &U::NotifyUndercutsUpToVisibleChanged);
    const bool milling = m.AnticipateMilling.GetValue();
    xChangeVisible(m, m.FlatTool, milling, &M::NotifyFlatToolVisibleChanged);
    xChangeVisible(m, m.Diameter, milling, &M::NotifyDiameterVisibleChanged);
    xChangeVisible(m, m.FlatPercentage, milling && m.FlatTool.GetValue(), &M::NotifyFlatPercentageVisibleChanged);
  }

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
