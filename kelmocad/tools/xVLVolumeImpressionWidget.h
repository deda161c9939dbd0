#pragma once
// xVLVolumeImpressionWidget: the tool that presses an impression into a volume label (tool ids
// 33 and 34).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xVolumeImpressionParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xVLVolumeImpressionWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xVLVolumeImpressionWidget(bool undo) : xWidget(undo), kind(variant) {}
  int GetVariant() const { return kind; }

  // The class-wide variant (0 or 1), set by the factory just before it builds the tool.
  static inline int variant = 0;

  QString GetTitle() const override { return QObject::tr("Volume Impression"); }
 private:
  int kind;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), volumeImpressionParams.get()}}; }

 private:
  std::unique_ptr<xVolumeImpressionParams> volumeImpressionParams = std::make_unique<xVolumeImpressionParams>();
};
