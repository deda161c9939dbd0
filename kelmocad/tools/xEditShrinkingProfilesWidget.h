#pragma once
// xEditShrinkingProfilesWidget: the tool that edits the shrinking profiles of abutments (tool id
// 73).
// So far the least tool: it takes no input yet.

#include "xWidget.h"

#include <QObject>

class xObject;

class xEditShrinkingProfilesWidget : public xWidget {
 public:
  explicit xEditShrinkingProfilesWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Edit Shrinking Profiles"); }
};
