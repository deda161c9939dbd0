#pragma once
// xBoundaryEdgesStraightenWidget: the tool that straightens the boundary edges of a mesh
// ("MeshLabel") (tool id 18).
// So far the least tool: it takes no input yet; it owns its parameter object from its start.

#include "xBoundaryEdgesStraightenParams.h"
#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xBoundaryEdgesStraightenWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xBoundaryEdgesStraightenWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Boundary Edges Straighten"); }
  // The tool's parameters ("Smooth Strength", "Smooth Distance", "Apply"), owned by the tool.
  xBoundaryEdgesStraightenParams* GetStraightenParams() const { return parameters.get(); }
  ParameterList GetParameters() const override { return {{GetTitle(), parameters.get()}}; }

 private:
  std::unique_ptr<xBoundaryEdgesStraightenParams> parameters =
      std::make_unique<xBoundaryEdgesStraightenParams>();
};
