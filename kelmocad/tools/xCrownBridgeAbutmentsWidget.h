#pragma once
// xCrownBridgeAbutmentsWidget: the tool of the parametric-abutments step of a crown-and-bridge
// reconstruction (tool id 75).  It hosts the control-point editor of the selected abutment and
// offers one parameter object for the kind of the reconstruction's first abutment (waxup or
// telescopic); "Apply To Selected" and "Apply To All" regenerate the abutments with the values
// shown.  Selecting a tooth loads its abutment's values without regenerating anything and without
// keeping them to the parameters' ranges.
//
// An abutment of the other kind (a reconstruction that mixes them) has no parameter object here:
// selecting or applying skips it, with a line in the CAD log.
//
// @warning GUI thread only.

#include "IxPerToothTool.h"
#include "xTelescopicAbutmentsParams.h"
#include "xWaxupAbutmentsParams.h"
#include "xWidget.h"

#include <memory>

class xAbutmentParametric;
class xAbutmentParametricsWidget;
class xCrownBridgeReconstruction;
class xObject;

class xCrownBridgeAbutmentsWidget : public xWidget, public IxPerToothTool {
 public:
  explicit xCrownBridgeAbutmentsWidget(xObject* params);
  ~xCrownBridgeAbutmentsWidget() override;

  void SelectTooth(xToothInfo* tooth) override;
  // The name the step panel uses for the same call.
  void SetActiveTooth(xToothInfo* tooth) { SelectTooth(tooth); }
  void ApplyToSelected();
  void ApplyToAll();

  xWaxupAbutmentsParams* GetWaxupParams() const { return waxupParams.get(); }
  xTelescopicAbutmentsParams* GetTelescopicParams() const { return telescopicParams.get(); }
  xAbutmentParametricsWidget* GetParametricsTool() const { return parametricsTool.get(); }
  xAbutmentParametric* GetSelectedAbutment() const { return selectedAbutment; }

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  void OnViewEvent(xViewWidget* view, int code) override;
  bool HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) override;

 protected:
  // The view input goes to the parametric abutments tool.
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  // Regenerates one abutment with the values of its kind's parameter object; false (with a log
  // line) when that object does not exist here.
  bool ApplyTo(xAbutmentParametric& abutment);
  void FinishApply();

  std::shared_ptr<xAbutmentParametricsWidget> parametricsTool;
  std::unique_ptr<xWaxupAbutmentsParams> waxupParams;
  std::unique_ptr<xTelescopicAbutmentsParams> telescopicParams;
  xCrownBridgeReconstruction* reconstruction = nullptr;
  xAbutmentParametric* selectedAbutment = nullptr;
};
