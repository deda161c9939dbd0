#pragma once
// TCrownBridgeTeethPlacementWidget: the step panel of the teeth placement ("Teeth Placement"), in
// which the library teeth (object kind 2, "Crown") are fitted to the situation.  Nine checkable
// buttons start their tools through a tool-button set (a click on the running tool's button ends
// it): "Chain Mode" (7), "Modify Tooth Placement" (4), "Modify Teeth Placement" (5),
// "Reorientate Teeth Widget" (3) and the sculpting tools "Smooth", "Fill", "Add Material",
// "Remove Material" (8, 10-12) and "Local Geometry Transform" (13).  The placement tools get the
// teeth (kind 2, "ObjectType") and those that move the chain the reconstruction's teeth chain as
// it is when the panel is built ("TeethChain"); the sculpting tools the teeth alone.
//
// Showing the panel starts "Modify Teeth Placement" (tool 5) on the teeth and the chain the
// reconstruction has then; where the step allows the telescopic abutment, "Proceed With
// Telescopic Abutment" leaves the step on branch 1.  Without a teeth chain the bags leave it out,
// so the factory refuses the chain tools (3 and 7) rather than build them on nothing.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TTelescopicStepWidget.h"

#include <memory>

class xTeethChain;
class xToolButtons;

class TCrownBridgeTeethPlacementWidget : public TTelescopicStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeTeethPlacementWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TCrownBridgeTeethPlacementWidget() override;

  const xToolButtons& GetToolButtons() const { return *toolButtons; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  xTeethChain* TeethChain() const;
  // The bag of the default tool: the teeth and the chain the reconstruction has now.
  Properties DefaultBag() const;

  xReconstruction* reconstruction = nullptr;
  std::unique_ptr<xToolButtons> toolButtons;
};
