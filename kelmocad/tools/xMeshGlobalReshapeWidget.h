#pragma once
// xMeshGlobalReshapeWidget: the tool that reshapes a mesh as a whole (tool id 13).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xMeshGlobalReshapeParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xMeshGlobalReshapeWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xMeshGlobalReshapeWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Global Reshape"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshGlobalReshapeParams.get()}}; }

 private:
  std::unique_ptr<xMeshGlobalReshapeParams> meshGlobalReshapeParams = std::make_unique<xMeshGlobalReshapeParams>();
};
