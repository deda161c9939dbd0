#pragma once
// xVolumeBrushWidget: the tool that paints into a volume label (tool ids 25 to 30, one per
// brush mode).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xVolumeBrushParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xVolumeBrushWidget : public xWidget {
 public:
  explicit xVolumeBrushWidget(bool undo) : xWidget(undo), mode(brushMode) {}
  int GetMode() const { return mode; }

  // The class-wide brush mode, set by the factory just before it builds the tool.
  static inline int brushMode = 0;

  QString GetTitle() const override { return QObject::tr("Volume Brush"); }
 private:
  int mode;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), volumeBrushParams.get()}}; }

 private:
  std::unique_ptr<xVolumeBrushParams> volumeBrushParams = std::make_unique<xVolumeBrushParams>();
};
