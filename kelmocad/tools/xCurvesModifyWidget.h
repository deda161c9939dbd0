#pragma once
// xCurvesModifyWidget ("Curves Modify"): edits several closed curves on several meshes at once
// (the per-tooth curves of a denture or a waxup).  Each curve has its own embedded xCurveWidget;
// while no button is held the curve whose nearest point lies closest to the pointer owns the
// gesture (on equal distances the later one), and keeps it until the release.  Every change is
// copied back into the caller's curve mesh at once.  No tool id, no parameter panel.  The
// label pickers are kept for the curves' labels; each curve widget picks its own target.
//
// @warning GUI thread only.  The caller's curve meshes outlive the tool.

#include "xWidget.h"

#include <map>
#include <memory>
#include <vector>

class vtkPolyData;
class xCurveWidget;
class xMeshLabel;
class xPicker;

class xCurvesModifyWidget : public xWidget {
 public:
  // One curve mesh per label, in the same order; the curves are kept as given (not resampled).
  xCurvesModifyWidget(const std::vector<xMeshLabel*>& labels, const std::vector<vtkPolyData*>& curves);
  ~xCurvesModifyWidget() override;

  const std::vector<std::shared_ptr<xCurveWidget>>& GetCurveWidgets() const { return curveWidgets; }

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) override;
  bool OnCameraInteraction(xViewWidget* view) override;
  QString GetTitle() const override;
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  xCurveWidget* Owner();

  std::vector<vtkPolyData*> curveMeshes;
  std::vector<std::shared_ptr<xCurveWidget>> curveWidgets;
  std::map<xMeshLabel*, std::unique_ptr<xPicker>> labelPickers;
};
