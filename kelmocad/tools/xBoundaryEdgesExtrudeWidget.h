#pragma once
// xBoundaryEdgesExtrudeWidget: the tool that extrudes the boundary edges of a reconstruction's mesh
// (tool id 19).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xBoundaryEdgesExtrudeWidget : public xWidget {
 public:
  explicit xBoundaryEdgesExtrudeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Boundary Edges Extrude"); }
};
