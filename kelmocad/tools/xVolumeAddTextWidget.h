#pragma once
// xVolumeAddTextWidget: the tool that writes a text into a volume label (tool id 39); it ends
// itself after the placing click.
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xVolumeAddTextWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  xVolumeAddTextWidget(xObject* params, bool undo) : xWidget(undo) { (void)params; }
  explicit xVolumeAddTextWidget(bool undo) : xWidget(undo) {}

  QString GetTitle() const override { return QObject::tr("Volume Add Text"); }
};
