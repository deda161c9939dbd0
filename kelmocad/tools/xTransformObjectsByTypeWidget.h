#pragma once
// xTransformObjectsByTypeWidget: the tool that moves every object of one kind ("ObjectType") (tool
// id 4).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xTransformSelectionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xTransformObjectsByTypeWidget : public xWidget {
 public:
  explicit xTransformObjectsByTypeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Transform Objects By Type"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

 private:
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
};
