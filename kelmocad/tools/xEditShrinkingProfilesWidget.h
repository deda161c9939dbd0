#pragma once
// xEditShrinkingProfilesWidget: the tool that edits the shrinking profiles of abutments (tool id
// 73).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xEditShrinkingProfilesParams.h"
#include "xParamChange.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xEditShrinkingProfilesWidget : public xWidget {
 public:
  // Its two direction buttons switch its mode (one of them on).
  explicit xEditShrinkingProfilesWidget(xObject* params) : xWidget(false) {
    (void)params;
    using P = xEditShrinkingProfilesParams;
    P& p = *editShrinkingProfilesParams;
    xInstallModeSwitch(p, {{&p.Vertical, &P::NotifyVerticalStateChanged}, {&p.Horizontal, &P::NotifyHorizontalStateChanged}});
  }
  QString GetTitle() const override { return QObject::tr("Edit Shrinking Profiles"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), editShrinkingProfilesParams.get()}}; }

 private:
  std::unique_ptr<xEditShrinkingProfilesParams> editShrinkingProfilesParams =
      std::make_unique<xEditShrinkingProfilesParams>();
};
