#pragma once
// xSelectUndercutSourceWidget: the tool that picks the scan an undercut is computed from (tool id
// 42).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xSelectUndercutSourceWidget : public xWidget {
 public:
  xSelectUndercutSourceWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Select Undercut Source"); }
};
