#pragma once
// xTransformSelectionWidget: the tool that moves, turns and scales the selected objects (tool id
// 1).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xTransformSelectionWidget : public xWidget {
 public:
  xTransformSelectionWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Transform Selection"); }
};
