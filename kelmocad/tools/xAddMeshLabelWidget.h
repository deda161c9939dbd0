#pragma once
// xAddMeshLabelWidget: the tool that places one mesh label into the document; it ends itself after
// the placing click (tool id 22).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xAddMeshLabelWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xAddMeshLabelWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Add Mesh Label"); }
};
