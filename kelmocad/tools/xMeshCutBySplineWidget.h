#pragma once
// xMeshCutBySplineWidget: the tool that cuts a mesh along a spline ("MeshLabel") (tool id 17).
// So far the least tool: it takes no input yet; it owns its parameter object from its start.

#include "xBoundaryEdgesStraightenParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xMeshCutBySplineWidget : public xWidget {
 public:
  xMeshCutBySplineWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Spline"); }
  // The tool's parameters ("Smooth Strength", "Smooth Distance", "Apply"), owned by the tool.
  xBoundaryEdgesStraightenParams* GetStraightenParams() const { return parameters.get(); }
  ParameterList GetParameters() const override { return {{GetTitle(), parameters.get()}}; }

 private:
  std::unique_ptr<xBoundaryEdgesStraightenParams> parameters =
      std::make_unique<xBoundaryEdgesStraightenParams>();
};
