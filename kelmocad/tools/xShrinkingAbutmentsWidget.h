#pragma once
// xShrinkingAbutmentsWidget: the tool that shrinks abutments (tool id 71).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xModelationParams.h"
#include "xModelationModes.h"
#include "xShrinkingAbutmentsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xShrinkingAbutmentsWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  // Its five modelling buttons switch its mode (one of them on).
  explicit xShrinkingAbutmentsWidget(xObject* params) : xWidget(false) {
    (void)params;
    xInstallModeSwitch(*modelationParams, xModelationGroup(*modelationParams));
  }
  QString GetTitle() const override { return QObject::tr("Shrinking Abutments"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), shrinkingAbutmentsParams.get()},
            {GetTitle(), modelationParams.get()}};
  }

 private:
  std::unique_ptr<xShrinkingAbutmentsParams> shrinkingAbutmentsParams = std::make_unique<xShrinkingAbutmentsParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
};
