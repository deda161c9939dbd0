#pragma once
// xTransformTeethChainWidget: the tool that moves a chain of library teeth as one ("TeethChain")
// (tool id 2).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xTransformTeethChainWidget : public xWidget {
 public:
  explicit xTransformTeethChainWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Transform Teeth Chain"); }
};
