#include "xILProvisionalMarginLinesWidget.h"

#include "xMarginDisplayMeshes.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToothInfo.h"
#include "xViewWidget.h"

xILProvisionalMarginLinesWidget::xILProvisionalMarginLinesWidget(xObject* params) : xMarginHostWidget(params) {}

void xILProvisionalMarginLinesWidget::SetEditTool(xObject* params) {
  std::shared_ptr<xWidget> tool;
  if (xMeshFitCircleWidget::CanCreate(params)) {
    auto fit = std::make_shared<xMeshFitCircleWidget>(params);
    fit->onCommitted = [this](float) {
      // A circle was written.  The fit circle never ends itself: only the page's own walk through
      // SelectTooth, with no panel to decide, ends it here and goes on to the next tooth.
      const bool walk = !onEditFinished && IsSelfDriven();
      if (walk) RetireEditTool();
      // The line shows at once, and its row too: a panel with one row selects no other tooth.
      Refresh();
      if (ReportEditFinished() || !walk) return;
      AdvanceToNextTooth([](const xToothInfo& tooth) { return tooth.GetType() == 0 && !tooth.HasMarginMesh(0); });
    };
    tool = std::move(fit);
  }
  InstallEditTool(std::move(tool));
}

void xILProvisionalMarginLinesWidget::SelectTooth(xToothInfo* tooth) {
  SetSelfDriven(true);
  SetSelectedTooth(tooth);
  xMeshLabel* model = tooth && tooth->GetType() == 0 ? FindModel(*tooth) : nullptr;
  if (!model) {
    SetEditTool(nullptr);
    return;
  }
  xObject bag;
  bag.setProperty("MarginLine", vl::cad::AddressParam(tooth->GetMarginLine(0)));
  bag.setProperty("ModelLabel", vl::cad::AddressParam(model));
  SetEditTool(&bag);
}

void xILProvisionalMarginLinesWidget::UpdateMarginDisplay(xToothInfo& tooth, xViewWidget* view) {
  // A tooth with only a marker reports line 0 as drawn but has none to show.
  if (tooth.IsPontic() || !tooth.IsMarginLineDefined(0) || tooth.GetMarginLineCount() == 0) {
    DropMarginDisplay(tooth);
    return;
  }
  BuildMarginMesh(*tooth.GetMarginLine(0), MarginMeshSlot(tooth));
  ShowMarginMesh(tooth, view, kMarginColour, nullptr);
}

int xILProvisionalMarginLinesWidget::DisplayLayer(const xToothInfo& tooth) const {
  const xMeshLabel* model = FindModel(tooth);
  return model && model->IsRenderOverlay() ? 1 : 0;
}

void xILProvisionalMarginLinesWidget::PlaceLabels() {
  xViewWidget* view = MainView();
  if (!view) return;
  labels.HideAll();
  for (xToothInfo* tooth : Teeth()) {
    if (!tooth->IsMarginLineDefined(0)) continue;
    // Pontics hold no margin line, so their labels stay hidden.
    if (tooth->IsPontic()) continue;
    const Vec3f c = tooth->GetCenter();
    const double world[3] = {c[0], c[1], c[2]};
    labels.Show(tooth, world, view);
  }
}
