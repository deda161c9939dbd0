#pragma once
// xMeshCutByAreaWidget: the tool that cuts a mesh along a drawn area (tool id 15).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xMeshCutByAreaWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xMeshCutByAreaWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Area"); }
};
