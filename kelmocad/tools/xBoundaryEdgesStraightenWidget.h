#pragma once
// xBoundaryEdgesStraightenWidget: the tool that straightens the boundary edges of a mesh
// ("MeshLabel") (tool id 18).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xBoundaryEdgesStraightenParams.h"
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

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), boundaryEdgesStraightenParams.get()}}; }

 private:
  std::unique_ptr<xBoundaryEdgesStraightenParams> boundaryEdgesStraightenParams =
      std::make_unique<xBoundaryEdgesStraightenParams>();
};
