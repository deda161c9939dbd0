#pragma once
// xShrinkingAbutmentsWidget: the tool that shrinks abutments (tool id 71).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xShrinkingAbutmentsWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xShrinkingAbutmentsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Shrinking Abutments"); }
};
