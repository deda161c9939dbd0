#pragma once
// xCrownBridgeCrownBottomsWidget: the tool that builds the bottoms of crowns (tool id 45) of the
// reconstruction named by the property "Reconstruction".  "Create Crown Bottoms" rebuilds every
// bottom from the panel's values (inner surface, then border band); a change of a border value
// rebuilds only the border bands, once the bottoms are built; "Minimal Thickness" goes to the
// reconstruction as it changes (opening the tool sets it).  Without the reconstruction the
// tool only shows its parameters.  Its panel shows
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

class xCrownBridgeReconstruction;
class xObject;
struct xCrownBottomParameters;

class xCrownBridgeCrownBottomsWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownBottomsWidget(xObject* params);
  // The record the builds take, from the panel's current values.
  xCrownBottomParameters GetSettings() const;
  // Mode 0: inner surfaces, then border bands; mode 2: border bands only (other modes nothing);
  // both logged between "Reconstruct Start" and "Reconstruct End".
  void Rebuild(int mode);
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

  xCrownBridgeReconstruction* reconstruction = nullptr;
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
