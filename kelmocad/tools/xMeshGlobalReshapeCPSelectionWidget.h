#pragma once
// xMeshGlobalReshapeCPSelectionWidget: the tool that picks the control points of a global reshape
// (tool id 14).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xMeshGlobalReshapeCPSelectionWidget : public xWidget {
 public:
  xMeshGlobalReshapeCPSelectionWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Mesh Global Reshape CP Selection"); }
};
