#pragma once
// xMeshCutByBrushWidget: the tool that cuts (or offsets, with the property "Offset") a mesh
// with a brush (tool ids 16 and 20).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xMeshCutByBrushParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xMeshCutByBrushWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xMeshCutByBrushWidget(xObject* params, bool undo);
  // True when the tool offsets instead of cutting (the property "Offset").
  bool IsOffset() const { return offset; }

  QString GetTitle() const override { return QObject::tr("Mesh Cut By Brush"); }
 private:
  bool offset = false;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshCutByBrushParams.get()}}; }

 private:
  std::unique_ptr<xMeshCutByBrushParams> meshCutByBrushParams = std::make_unique<xMeshCutByBrushParams>();
};
