#pragma once
// xVolumeUndercutWidget: the tool that computes the undercut of the selected model (tool ids
// 31 and 32).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xVolumeUndercutParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xVolumeUndercutWidget : public xWidget {
 public:
  xVolumeUndercutWidget() : xWidget(false), kind(undercutKind) {}
  int GetUndercutKind() const { return kind; }

  // The class-wide kind of the undercut object to create (25 guide, 26 tray).
  static inline int undercutKind = 25;

  QString GetTitle() const override { return QObject::tr("Volume Undercut"); }
 private:
  int kind;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), volumeUndercutParams.get()}}; }

 private:
  std::unique_ptr<xVolumeUndercutParams> volumeUndercutParams = std::make_unique<xVolumeUndercutParams>();
};
