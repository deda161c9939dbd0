#pragma once
// xVolumeAddHandleWidget: the tool that adds a handle to a volume label (tool ids 37 and 38);
// without a selected volume label it has nothing to do and ends itself at once.
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xVolumeAddHandleParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xVolumeAddHandleWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xVolumeAddHandleWidget(bool undo);
  bool GetVariant() const { return flag; }

  // The class-wide variant flag (false: tray model, true: tray retention), set by the factory.
  static inline bool variant = false;

  QString GetTitle() const override { return QObject::tr("Volume Add Handle"); }
 private:
  bool flag;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), volumeAddHandleParams.get()}}; }

 private:
  std::unique_ptr<xVolumeAddHandleParams> volumeAddHandleParams = std::make_unique<xVolumeAddHandleParams>();
};
