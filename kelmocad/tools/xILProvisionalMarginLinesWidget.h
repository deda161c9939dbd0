#pragma once
// xILProvisionalMarginLinesWidget: the active tool of the margin step of an immediate-load
// provisional ("Reconstruction") (tool id 62).  A host (xMarginHostWidget) like the margin lines
// tool, always on margin line 0, whose sub-tool is the fit-circle tool ("ModelLabel",
// "MarginLine").  A label sits at its tooth's centre while the tooth's first margin is drawn;
// pontic labels stay hidden.  A written circle shows at once: labels, margin displays and the
// tool-state change that refreshes the panel's rows come before the completion is reported.
//
// @warning GUI thread only.

#include "xMarginHostWidget.h"

class xILProvisionalMarginLinesWidget : public xMarginHostWidget {
 public:
  explicit xILProvisionalMarginLinesWidget(xObject* params);

  // "ModelLabel" with "MarginLine" starts the fit-circle tool; its completion calls
  // onEditFinished.  The host never drops it by itself.
  void SetEditTool(xObject* params) override;
  void PlaceLabels() override;
  // Fits the crown tooth's line 0 on the model of its jaw; a pontic, or null, ends editing.
  void SelectTooth(xToothInfo* tooth) override;

 protected:
  void UpdateMarginDisplay(xToothInfo& tooth, xViewWidget* view) override;
  // The fit circle draws its model over everything else while it runs: the labels and margins
  // on that model go with it.
  int DisplayLayer(const xToothInfo& tooth) const override;
};
