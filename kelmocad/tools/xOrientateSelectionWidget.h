#pragma once
// xOrientateSelectionWidget: the tool that orients the selected objects (tool id 24).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xOrientateSelectionWidget : public xWidget {
 public:
  xOrientateSelectionWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Orientate Selection"); }
};
