#pragma once
// xMirrorSelectionWidget: the tool that mirrors the selected objects (tool id 21).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xMirrorSelectionWidget : public xWidget {
 public:
  xMirrorSelectionWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Mirror Selection"); }
};
