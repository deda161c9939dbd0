#pragma once
// xEditEmergencyProfilesWidget: the tool that edits the emergence profiles of abutments (tool id
// 70).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xEditEmergencyProfilesParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xEditEmergencyProfilesWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xEditEmergencyProfilesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Edit Emergency Profiles"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), editEmergencyProfilesParams.get()}}; }

 private:
  std::unique_ptr<xEditEmergencyProfilesParams> editEmergencyProfilesParams =
      std::make_unique<xEditEmergencyProfilesParams>();
};
