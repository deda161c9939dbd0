#pragma once
// xDentureWidget: the tool that builds a denture (tool id 78).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xDentureWidget : public xWidget {
 public:
  explicit xDentureWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Denture"); }
};
