#pragma once
// xEditEmergencyProfilesWidget: the tool that edits the emergence profiles of abutments (tool id
// 70).
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xEditEmergencyProfilesWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xEditEmergencyProfilesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Edit Emergency Profiles"); }
};
