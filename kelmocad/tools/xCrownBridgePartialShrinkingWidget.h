#pragma once
// xCrownBridgePartialShrinkingWidget: the partial shrinking of the shrinking tool (its sub-tool),
// in two phases.  In the curve phase every pontic has a curve editor on its crown-shrink object
// and the one action reads "Proceed": once every curve is closed, each crown shrink gets its
// partial part (a pontic's the part inside its curve, a crown's a copy of it) and the shrink
// phase begins; an open curve gives "Define pontic a curve!" and nothing is made.  In the shrink
// phase "Shrink" shrinks the partial parts with "Shrink Value", "Custom Shrink Value" and "Tube
// Thickness" (shown only when a shrink carries a screw-access pillar); "Define No Shrink Area"
// and "Define Custom Shrink Area" open the shrink area brush on the partial parts (area types 1
// and 2), the "Modelation" group (once every part has a result) the sculpt sub-tools; pressing an
// open one closes it.  "Back" drops the partial parts and returns to the curves, each pontic's
// starting from the border its partial part was cut at.  A tool opened on shrinks that have
// partial parts starts in the shrink phase, its three values those the parts were last shrunk
// with (the defaults when none is shrunk yet).  A shrink that fails, or must not be made, says so in
// one line per tooth of a single "Warning", named by its tooth, as the full way does.
//
// @warning GUI thread only.

#include "xCrownBridgePartialShrinkingParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class xCrownShrink;
class xCurveWidget;
class xPicker;

class xCrownBridgePartialShrinkingWidget : public xWidget {
 public:
  // The sub-tool ids of the two area brushes.
  static constexpr int kNoShrinkArea = 57;
  static constexpr int kCustomShrinkArea = 58;

  // The host keeps the list for the life of the widget; teeth names the tooth of each shrink in the
  // list's order (a shrink without a name is reported without one).  refusals, in the same order,
  // holds why a shrink must not be made (empty where it may): "Shrink" leaves such a shrink's
  // partial part unshrunk, drops its old result and reports the reason in its tooth's line.
  explicit xCrownBridgePartialShrinkingWidget(const std::vector<xCrownShrink*>* shrinks,
                                              std::vector<QString> teeth = {}, std::vector<QString> refusals = {});
  ~xCrownBridgePartialShrinkingWidget() override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override;
  xCrownBridgePartialShrinkingParams* GetParams() const { return params.get(); }
  xModelationParams* GetModelationParams() const { return modelationParams.get(); }
  // 0 the curve phase, 1 the shrink phase.
  int GetPhase() const { return phase; }
  xWidget* GetSubTool() const { return subTool.get(); }
  int GetSubToolId() const { return subToolId; }
  // The curve editor of a pontic's shrink (null outside the curve phase or for a crown).
  xCurveWidget* GetCurveEditor(const xCrownShrink* shrink) const;
  const std::vector<xCrownShrink*>& GetPartialParts() const { return partialParts; }

  // "Proceed" in the curve phase, "Shrink" in the shrink phase.
  void OnShrink();
  void Back();
  // Opens the sub-tool of an id (8, 10-13 sculpting, 57 and 58 the area brushes), or closes it
  // for any other; notify rebuilds the panel.
  void SetSubTool(int id, bool notify = true);
  void OnReserved1(void*) override {}
  void OnReserved2(void*) override {}
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  // Drops the sub-tool, the panel first letting go of its controls.
  void ReleaseSubTool();
  void UpdatePhase(bool notify);
  void MakeCurveEditors();
  void FillPartialParts();
  bool EveryPartHasResult() const;
  void RemoveSculptUndo() const;

  int phase = 0;
  bool pillar = false;
  QString title;
  const std::vector<xCrownShrink*>* shrinks;
  std::vector<QString> teeth;
  std::vector<QString> refusals;
  std::vector<xCrownShrink*> partialParts;
  std::shared_ptr<xPicker> picker;
  std::unique_ptr<xCrownBridgePartialShrinkingParams> params = std::make_unique<xCrownBridgePartialShrinkingParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
  std::map<const xCrownShrink*, std::shared_ptr<xCurveWidget>> curveEditors;
  std::shared_ptr<xWidget> subTool;
  int subToolId = 0;
};
