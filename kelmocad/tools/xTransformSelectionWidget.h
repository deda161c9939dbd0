#pragma once
// xTransformSelectionWidget: the tool that moves, turns and scales the selected objects (tool id
// 1).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xTransformSelectionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xTransformSelectionWidget : public xWidget {
 public:
  xTransformSelectionWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Transform Selection"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), transformSelectionParams.get()}}; }

 private:
  std::unique_ptr<xTransformSelectionParams> transformSelectionParams = std::make_unique<xTransformSelectionParams>();
};
