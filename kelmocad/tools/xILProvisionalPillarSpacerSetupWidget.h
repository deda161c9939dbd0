#pragma once
// xILProvisionalPillarSpacerSetupWidget: the tool that sets up the pillars, slots and spacers of
// an immediate-load provisional (tool ids 63 to 65; it reads "Pillar", "Slot" and "Spacer").
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xToolClassDefaults.h"
#include "xILProvisionalPillarSetupInclinedParams.h"
#include "xILProvisionalPillarSetupParams.h"
#include "xILProvisionalPillarSetupSlotParams.h"
#include "xILProvisionalSpacerSetupParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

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

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override {
    return {{GetTitle(), ilProvisionalPillarSetupParams.get()},
            {GetTitle(), ilProvisionalSpacerSetupParams.get()},
            {GetTitle(), ilProvisionalPillarSetupSlotParams.get()},
            {GetTitle(), ilProvisionalPillarSetupInclinedParams.get()}};
  }

 private:
  std::unique_ptr<xILProvisionalPillarSetupParams> ilProvisionalPillarSetupParams =
      std::make_unique<xILProvisionalPillarSetupParams>();
  std::unique_ptr<xILProvisionalSpacerSetupParams> ilProvisionalSpacerSetupParams =
      std::make_unique<xILProvisionalSpacerSetupParams>();
  std::unique_ptr<xILProvisionalPillarSetupSlotParams> ilProvisionalPillarSetupSlotParams =
      std::make_unique<xILProvisionalPillarSetupSlotParams>();
  std::unique_ptr<xILProvisionalPillarSetupInclinedParams> ilProvisionalPillarSetupInclinedParams =
      std::make_unique<xILProvisionalPillarSetupInclinedParams>();
};
