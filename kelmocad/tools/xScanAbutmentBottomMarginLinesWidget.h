#pragma once
// xScanAbutmentBottomMarginLinesWidget: the tool that draws the bottom margin lines of scan
// abutments (tool id 74).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xScanAbutmentBottomMarginLinesWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xScanAbutmentBottomMarginLinesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Scan Abutment Bottom Margin Lines"); }
};
