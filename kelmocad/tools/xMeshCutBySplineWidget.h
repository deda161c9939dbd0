#pragma once
// xMeshCutBySplineWidget: the tool that cuts a mesh along a spline ("MeshLabel") (tool id 17).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xMeshCutBySplineWidget : public xWidget {
 public:
  xMeshCutBySplineWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Spline"); }
};
