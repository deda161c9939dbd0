#pragma once
// xILProvisionalMarginLinesWidget: the tool that draws the margin lines of an immediate-load
// provisional (tool id 62).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xILProvisionalMarginLinesWidget : public xWidget {
 public:
  explicit xILProvisionalMarginLinesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("IL Provisional Margin Lines"); }
};
