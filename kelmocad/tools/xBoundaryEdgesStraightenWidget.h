#pragma once
// xBoundaryEdgesStraightenWidget: the tool that straightens the boundary edges of a mesh
// ("MeshLabel") (tool id 18).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xBoundaryEdgesStraightenWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xBoundaryEdgesStraightenWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Boundary Edges Straighten"); }
};
