#pragma once
// xBarConstructionWidget: the tool that constructs a bar (tool id 66).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xBarConstructionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xBarConstructionWidget : public xWidget {
 public:
  explicit xBarConstructionWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Bar Construction"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), barConstructionParams.get()}}; }

 private:
  std::unique_ptr<xBarConstructionParams> barConstructionParams = std::make_unique<xBarConstructionParams>();
};
