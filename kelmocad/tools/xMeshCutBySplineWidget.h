#pragma once
// xMeshCutBySplineWidget: the tool that cuts a mesh along a spline ("MeshLabel") (tool id 17).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xBoundaryEdgesStraightenParams.h"
#include "xMeshCutBySplineParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xMeshCutBySplineWidget : public xWidget {
 public:
  xMeshCutBySplineWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Spline"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), meshCutBySplineParams.get()},
            {GetTitle(), boundaryEdgesStraightenParams.get()}};
  }

 private:
  std::unique_ptr<xMeshCutBySplineParams> meshCutBySplineParams = std::make_unique<xMeshCutBySplineParams>();
  std::unique_ptr<xBoundaryEdgesStraightenParams> boundaryEdgesStraightenParams =
      std::make_unique<xBoundaryEdgesStraightenParams>();
};
