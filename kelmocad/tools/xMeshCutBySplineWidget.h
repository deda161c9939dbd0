#pragma once
// xMeshCutBySplineWidget ("Mesh Cut By Spline", tool id 17, "MeshLabel"): the user clicks the
// control points of a curve on the mesh (an embedded xCurveWidget, closing off, scale 4); the
// "Apply" action closes the curve through the mesh vertices nearest to its points (the first one
// repeated), traces a closed Kochanek spline over the surface through them (sampled every two
// mean edge lengths), refines the mesh along that path to the mean edge length, cuts it along the
// path, optionally straightens the new border ("Edges Straighten": distance 1, 10 passes) and
// replaces the mesh by the part the cut keeps, as one undo group "Cut Model".  The path's vertex
// ids go to the CAD log.  Fewer than three points, or a cut, straightening or cleaning that leaves
// no mesh, change nothing (with a warning).  Afterwards the tool ends, or calls the embedding
// tool's Finished callback.
//
// @warning GUI thread only.

#include "xBoundaryEdgesStraightenParams.h"
#include "xMeshCutBySplineParams.h"
#include "xWidget.h"

#include <QObject>

#include <functional>
#include <memory>

class xCurveWidget;
class xMeshLabel;
class xObject;

class xMeshCutBySplineWidget : public xWidget {
 public:
  xMeshCutBySplineWidget(xObject* params, bool undo);
  ~xMeshCutBySplineWidget() override;
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Spline"); }

  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), meshCutBySplineParams.get()}, {QObject::tr("Append"), boundaryEdgesStraightenParams.get()}};
  }
  void SetFinished(std::function<void()> callback) { finished = std::move(callback); }
  xCurveWidget* GetCurve() const { return curve.get(); }
  xMeshCutBySplineParams* GetCutParams() const { return meshCutBySplineParams.get(); }
  // The "Apply" action: cuts with three or more control points, else warns; then ends the tool.
  void Apply();
  void OnViewEvent(xViewWidget* view, int code) override;

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  // True when the mesh was replaced.
  bool CutModel();

  std::function<void()> finished;
  std::unique_ptr<xMeshCutBySplineParams> meshCutBySplineParams = std::make_unique<xMeshCutBySplineParams>();
  std::unique_ptr<xBoundaryEdgesStraightenParams> boundaryEdgesStraightenParams =
      std::make_unique<xBoundaryEdgesStraightenParams>();
  xMeshLabel* meshLabel = nullptr;
  std::shared_ptr<xCurveWidget> curve;
};
