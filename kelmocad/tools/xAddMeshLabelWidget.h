#pragma once
// xAddMeshLabelWidget: the tool that places one mesh label into the document; it ends itself after
// the placing click (tool id 22).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xAddMeshLabelWidget : public xWidget {
 public:
  xAddMeshLabelWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Add Mesh Label"); }
};
