#pragma once
// xScanAbutmentBottomMarginLinesWidget: the tool of the bottom-margin step of a scan-abutment
// reconstruction (tool id 74).  It shows every support bottom's curve and border mesh and the
// number of the selected tooth, and reshapes the selected tooth's support bottom whenever one of
// its three parameter objects changes.  It takes no pointer input.
//
// Selecting a tooth loads its bottom's stored values into the parameters without reshaping
// anything: the bottom already has the shape of those values.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "IxPerToothTool.h"
#include "xCrownBridgeCrownBottomMinimalThicknessParams.h"
#include "xCrownBridgeCrownBottomsBorderParams.h"
#include "xScanAbutmentBottomMarginLinesParams.h"
#include "xToolClassDefaults.h"
#include "xToothNumberLabel.h"
#include "xWidget.h"

#include <memory>
#include <vector>

class x3DMeshRepresentation;
class xObject;
class xScanAbutmentReconstruction;
class xSupportBottom;

class xScanAbutmentBottomMarginLinesWidget : public xWidget, public IxActiveCameraEvent, public IxPerToothTool {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xScanAbutmentBottomMarginLinesWidget(xObject* params);
  ~xScanAbutmentBottomMarginLinesWidget() override;

  void SelectTooth(xToothInfo* tooth) override;
  // The tooth the step panel's list selects: its support bottom's stored values are loaded.
  void SetActiveTooth(xToothInfo* tooth) { SelectTooth(tooth); }
  // The current values onto the support bottoms of the teeth (those without one are skipped).
  void ApplyToTeeth(const std::vector<xToothInfo*>& teeth);
  // "Apply To All Teeth": the panel hands over every tooth it lists, in its order.
  void ApplyToAll(const std::vector<xToothInfo*>& teeth) { ApplyToTeeth(teeth); }
  void ApplyToSelected();

  xScanAbutmentBottomMarginLinesParams* GetSupportParams() const { return supportParams.get(); }
  xCrownBridgeCrownBottomsBorderParams* GetBorderParams() const { return borderParams.get(); }
  xCrownBridgeCrownBottomMinimalThicknessParams* GetThicknessParams() const { return thicknessParams.get(); }
  xSupportBottom* GetSelectedSupport() const { return selectedSupport; }
  const xToothNumberLabel& GetLabel() const { return label; }
  const std::vector<std::shared_ptr<x3DMeshRepresentation>>& GetRepresentations() const { return representations; }

  QString GetTitle() const override;
  ParameterList GetParameterObjects() const override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;
  void OnActiveCameraChanged(IxActiveCameraEvent* sender, xViewWidget* view) override;

 private:
  std::shared_ptr<xScanAbutmentBottomMarginLinesParams> supportParams;
  std::shared_ptr<xCrownBridgeCrownBottomsBorderParams> borderParams;
  std::shared_ptr<xCrownBridgeCrownBottomMinimalThicknessParams> thicknessParams;
  xScanAbutmentReconstruction* reconstruction = nullptr;
  std::vector<xSupportBottom*> supportBottoms;
  std::vector<std::shared_ptr<x3DMeshRepresentation>> representations;
  xToothNumberLabel label;
  xSupportBottom* selectedSupport = nullptr;
  // While a tooth's stored values are loaded: the change hooks reshape nothing.
  bool loading = false;
};
