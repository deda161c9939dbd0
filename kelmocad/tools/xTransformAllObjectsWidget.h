#pragma once
// xTransformAllObjectsWidget: the tool that moves all objects of the document together (tool id
// 6); with no object in the document it has nothing to do and ends itself at once.
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xTransformSelectionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xTransformAllObjectsWidget : public xWidget {
 public:
  xTransformAllObjectsWidget();

  QString GetTitle() const override { return QObject::tr("Transform All Objects"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

 private:
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
};
