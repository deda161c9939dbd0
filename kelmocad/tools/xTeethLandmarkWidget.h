#pragma once
// xTeethLandmarkWidget: the tool that places the landmarks of library teeth (tool id 77).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xTeethLandmarkParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xTeethLandmarkWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xTeethLandmarkWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Teeth Landmark"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), teethLandmarkParams.get()}}; }

 private:
  std::unique_ptr<xTeethLandmarkParams> teethLandmarkParams = std::make_unique<xTeethLandmarkParams>();
};
