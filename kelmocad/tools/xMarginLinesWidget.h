#pragma once
// xMarginLinesWidget: the tool that draws the margin lines of a reconstruction ("Reconstruction",
// "MarginLineIdx") (tool id 43).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xMarginLinesWidget : public xWidget {
 public:
  explicit xMarginLinesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Margin Lines"); }
};
