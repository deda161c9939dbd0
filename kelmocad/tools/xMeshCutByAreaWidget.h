#pragma once
// xMeshCutByAreaWidget: the tool that cuts a mesh along a drawn area (tool id 15).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xMeshCutByAreaWidget : public xWidget {
 public:
  xMeshCutByAreaWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Area"); }
};
