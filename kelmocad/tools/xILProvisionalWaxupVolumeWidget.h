#pragma once
// xILProvisionalWaxupVolumeWidget: the tool that builds the wax-up volume of an immediate-load
// provisional (tool id 69).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xILProvisionalWaxupVolumeWidget : public xWidget {
 public:
  explicit xILProvisionalWaxupVolumeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("IL Provisional Waxup Volume"); }
};
