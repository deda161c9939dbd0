#pragma once
// xMeshCutByAreaWidget: the tool that cuts a mesh along a drawn area (tool id 15).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xMeshCutByAreaParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xMeshCutByAreaWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xMeshCutByAreaWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Mesh Cut By Area"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshCutByAreaParams.get()}}; }

 private:
  std::unique_ptr<xMeshCutByAreaParams> meshCutByAreaParams = std::make_unique<xMeshCutByAreaParams>();
};
