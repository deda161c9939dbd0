#pragma once
// xMeshGlobalReshapeWidget: the tool that reshapes a mesh as a whole (tool id 13).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xMeshGlobalReshapeWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xMeshGlobalReshapeWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Global Reshape"); }
};
