#pragma once
// xVolumeOffsetRegionsWidget: the tool that marks offset regions of a volume label (tool ids 40
// and 41).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xVolumeOffsetRegionsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xVolumeOffsetRegionsWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xVolumeOffsetRegionsWidget(bool undo) : xWidget(undo), flag(variant) {}
  bool GetVariant() const { return flag; }

  // The class-wide variant flag, set by the factory just before it builds the tool.
  static inline bool variant = false;

  QString GetTitle() const override { return QObject::tr("Volume Offset Regions"); }
 private:
  bool flag;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), volumeOffsetRegionsParams.get()}}; }

 private:
  std::unique_ptr<xVolumeOffsetRegionsParams> volumeOffsetRegionsParams =
      std::make_unique<xVolumeOffsetRegionsParams>();
};
