#pragma once
// xAddMeshLabelsWidget: the tool that takes a list of mesh labels and lets the user place them into
// the document (tool id 23).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xAddMeshLabelsWidget : public xWidget {
 public:
  xAddMeshLabelsWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Add Mesh Labels"); }
};
