#pragma once
// xBoundaryEdgesExtrudeWidget: the tool that extrudes the boundary edges of a reconstruction's mesh
// (tool id 19).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xBoundaryEdgesExtrudeParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xBoundaryEdgesExtrudeWidget : public xWidget {
 public:
  explicit xBoundaryEdgesExtrudeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Boundary Edges Extrude"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), boundaryEdgesExtrudeParams.get()}}; }

 private:
  std::unique_ptr<xBoundaryEdgesExtrudeParams> boundaryEdgesExtrudeParams =
      std::make_unique<xBoundaryEdgesExtrudeParams>();
};
