#pragma once
// xBarConstructionWidget: the tool that constructs a bar (tool id 66).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xBarConstructionWidget : public xWidget {
 public:
  explicit xBarConstructionWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Bar Construction"); }
};
