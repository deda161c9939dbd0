#pragma once
// xCrownBridgeFullShrinkingWidget: the full shrinking of the shrinking tool (its sub-tool): every
// crown shrink of the host's list is shrunk as a whole by "Shrink" with the panel's "Shrink Value"
// and "Tube Thickness" (shown only when a shrink carries a screw-access pillar); both start from
// the values the kept results were made with (the defaults when none is shrunk yet).  The results
// show in the shrunk crowns' colour over the half-transparent crown-shrink objects; "Hide
// Shrinked" hides them.  A shrink that fails says so in one line per tooth, named by its tooth.  Once every shrink has a result the panel offers the "Modelation" group,
// whose five actions open a sculpt sub-tool on the results (pressing the open one closes it);
// "Shrink" closes it first.  The sculpt steps are undoable until the results are rebuilt or the
// tool closes; the shrink itself keeps no undo step.
//
// @warning GUI thread only.

#include "xCrownBridgeFullShrinkingParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QString>

#include <memory>
#include <vector>

class x3DMeshRepresentation;
class xCrownShrink;
class xPicker;

class xCrownBridgeFullShrinkingWidget : public xWidget {
 public:
  // The host keeps the list for the life of the widget; teeth names the tooth of each shrink in the
  // list's order (a shrink without a name is reported without one).  refusals, in the same order,
  // holds why a shrink must not be made (empty where it may): such a shrink is not shrunk, its old
  // result goes, and its reason is reported in its tooth's line.
  explicit xCrownBridgeFullShrinkingWidget(const std::vector<xCrownShrink*>* shrinks, std::vector<QString> teeth = {},
                                           std::vector<QString> refusals = {});
  ~xCrownBridgeFullShrinkingWidget() override;

  QString GetTitle() const override { return title; }
  ParameterList GetParameterObjects() const override;
  xCrownBridgeFullShrinkingParams* GetParams() const { return params.get(); }
  xModelationParams* GetModelationParams() const { return modelationParams.get(); }
  // The sculpt sub-tool and its id (0 for none).
  xWidget* GetSubTool() const { return subTool.get(); }
  int GetSubToolId() const { return subToolId; }
  x3DMeshRepresentation* GetRepresentation(size_t i) const { return representations[i].get(); }
  xPicker* GetPicker() const { return picker.get(); }

  // Every shrink rebuilt with the panel's values (see the file comment).
  void Shrink();
  // Opens the sculpt sub-tool of a modelation id (8, 10-13), or closes it for any other.
  void SetSubTool(int id);
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  // Drops the sub-tool, the panel first letting go of its controls.
  void ReleaseSubTool();
  bool EveryShrinkHasResult() const;
  void RemoveSculptUndo() const;

  const std::vector<xCrownShrink*>* shrinks;
  std::vector<QString> teeth;
  std::vector<QString> refusals;
  std::shared_ptr<xCrownBridgeFullShrinkingParams> params = std::make_shared<xCrownBridgeFullShrinkingParams>();
  std::shared_ptr<xModelationParams> modelationParams = std::make_shared<xModelationParams>();
  QString title;
  std::vector<std::shared_ptr<x3DMeshRepresentation>> representations;
  std::shared_ptr<xPicker> picker;
  std::shared_ptr<xWidget> subTool;
  int subToolId = 0;
};
