#pragma once
// xCrownBridgeCrownBottomsWidget: the tool that builds the bottoms of crowns (tool id 45) of the
// reconstruction named by the property "Reconstruction" (on an inlay/onlay its cavity bottoms,
// from the same settings: the no-gap height is the width of the margin zone without gap).
// "Create Crown Bottoms" rebuilds every bottom from the panel's values (inner surface, then
// border band); a change of a border value rebuilds only the border bands, once the bottoms are
// built; "Minimal Thickness" goes to the reconstruction as it changes (opening the tool sets it).
// Without the reconstruction the tool only shows its parameters.  Its panel shows
// "Undercuts Up To" only while undercuts are allowed, the milling tool's diameter and "Flat Tool"
// only while milling is anticipated, and the flat percentage only while a flat tool is anticipated
// as well.  While it lives every bottom surface shows in the bottoms' colour and every border
// band in green, both half transparent, each placed by the frame its bottom keeps it in.

#include "xCrownBridgeCrownBottomMinimalThicknessParams.h"
#include "xCrownBridgeCrownBottomsBorderParams.h"
#include "xCrownBridgeCrownBottomsGapParams.h"
#include "xCrownBridgeCrownBottomsMillingParams.h"
#include "xCrownBridgeCrownBottomsUndercutParams.h"
#include "xParamChange.h"
#include "xWidget.h"

#include <QObject>

#include <memory>
#include <vector>

class x3DMeshRepresentation;
class xCrownBridgeReconstruction;
class xObject;
struct xCrownBottomParameters;

class xCrownBridgeCrownBottomsWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownBottomsWidget(xObject* params);
  ~xCrownBridgeCrownBottomsWidget() override;
  // The record the builds take, from the panel's current values.
  xCrownBottomParameters GetSettings() const;
  // Mode 0: inner surfaces, then border bands; mode 2: border bands only (other modes nothing);
  // both logged between "Reconstruct Start" and "Reconstruct End".
  void Rebuild(int mode);
  QString GetTitle() const override { return QObject::tr("Crown Bottoms"); }
  // True when there are bottoms and every one has its surface and its band.
  bool AreCrownBottomsBuilt() const;
  // The views of the bottom surfaces and of the border bands, in the bottoms' order.
  const std::vector<std::unique_ptr<x3DMeshRepresentation>>& GetBottomViews() const { return bottomViews; }
  const std::vector<std::unique_ptr<x3DMeshRepresentation>>& GetBorderViews() const { return borderViews; }
  void OnViewEvent(xViewWidget* view, int code) override;

 public:
  // The parameter groups, with their titles, in panel order.
  ParameterList GetParameterObjects() const override {
    return {{QObject::tr("Gap"), crownBridgeCrownBottomsGapParams.get()},
            {QObject::tr("Undercut"), crownBridgeCrownBottomsUndercutParams.get()},
            {QObject::tr("Milling"), crownBridgeCrownBottomsMillingParams.get()},
            {QObject::tr("Border"), crownBridgeCrownBottomsBorderParams.get()},
            {QObject::tr("Minimal Thickness"), crownBridgeCrownBottomMinimalThicknessParams.get()}};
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
  std::vector<std::unique_ptr<x3DMeshRepresentation>> bottomViews;
  std::vector<std::unique_ptr<x3DMeshRepresentation>> borderViews;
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
