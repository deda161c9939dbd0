#pragma once
// xMeshCutByBrushWidget: the tool that cuts (or offsets, with the property "Offset") a mesh
// with a brush (tool ids 16 and 20).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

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
};
