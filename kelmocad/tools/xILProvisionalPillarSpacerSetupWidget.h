#pragma once
// xILProvisionalPillarSpacerSetupWidget: the tool that sets up the pillars, slots and spacers of
// an immediate-load provisional (tool ids 63 to 65; it reads "Pillar", "Slot" and "Spacer").
// So far the least tool: it takes no input yet.

#include "xToolClassDefaults.h"
#include "xWidget.h"

#include <QObject>

class xObject;

class xILProvisionalPillarSpacerSetupWidget : public xWidget {
 public:
  // The class-wide drawing defaults (InitToolClassDefaults).
  static inline xToolClassDefaults classDefaults;

  explicit xILProvisionalPillarSpacerSetupWidget(xObject* params);
  bool HasPillar() const { return pillar; }
  bool HasSlot() const { return slot; }
  bool HasSpacer() const { return spacer; }

  QString GetTitle() const override { return QObject::tr("Pillar Spacer Setup"); }
 private:
  bool pillar = false;
  bool slot = false;
  bool spacer = false;
};
