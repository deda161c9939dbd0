#pragma once
// xILProvisionalBlockoutWidget: the tool that blocks out the undercuts of an immediate-load
// provisional (tool id 68).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xILProvisionalBlockoutWidget : public xWidget {
 public:
  explicit xILProvisionalBlockoutWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("IL Provisional Blockout"); }
};
