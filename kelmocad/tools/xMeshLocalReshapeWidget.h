#pragma once
// xMeshLocalReshapeWidget: the tool that reshapes a mesh locally (tool ids 8 to 12, one per
// reshape mode).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xMeshLocalReshapeParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xMeshLocalReshapeWidget : public xWidget {
 public:
  xMeshLocalReshapeWidget(xObject* params, bool undo) : xWidget(undo), mode(reshapeMode) { (void)params; }
  int GetMode() const { return mode; }

  // The class-wide reshape mode (0 to 4), set by the factory just before it builds the tool.
  static inline int reshapeMode = 0;

  QString GetTitle() const override { return QObject::tr("Mesh Local Reshape"); }
 private:
  int mode;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), meshLocalReshapeParams.get()}}; }

 private:
  std::unique_ptr<xMeshLocalReshapeParams> meshLocalReshapeParams = std::make_unique<xMeshLocalReshapeParams>();
};
