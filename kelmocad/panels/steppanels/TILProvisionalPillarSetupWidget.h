#pragma once
// TILProvisionalPillarSetupWidget: the step panel of the pillars ("Screw Access" of the kinds on
// implants): showing it starts tool 63 on the reconstruction's pillar part (none when the
// reconstruction has no pillars), whose controls the panel shows.  Above them the proceed
// buttons leave the step along its branches, each shown when the reconstruction allows it at its
// step: "Finish Work" (2), "Proceed With Connectors" (1), "Proceed With Abutments" (1 for the
// waxup kinds 3 and 7, else 3), "Proceed With Telescopic Abutments" (2 for kinds 3 and 7, else 4)
// and "Proceed With Shrink" (3 for kinds 3 and 7, else none).
//
// The tooth list holds the crowns (no pontics); the selected one is the pillar tool's tooth, and
// once the switch to tool 63 is done the first crown is selected.  "Apply To All Pillars" hands
// the tool's values to every listed tooth.  With another tool running, the list only changes its
// icons and "Apply To All Pillars" does nothing.
//
// @warning GUI thread only; the reconstruction and its teeth must outlive the panel.

#include "IxInputModeEvents.h"
#include "TSingleToolStepWidget.h"
#include "xToolChangeListening.h"

#include <QPixmap>

#include <vector>

class QListWidget;
class xToothInfo;

class TILProvisionalPillarSetupWidget : public TSingleToolStepWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  explicit TILProvisionalPillarSetupWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TILProvisionalPillarSetupWidget() override;

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

  // The listed teeth, in row order.
  std::vector<xToothInfo*> GetListedTeeth() const;
  void ApplyToAll();

 private:
  void AddProceedButtons(xReconstruction* reconstruction);
  void AddTeethList(xReconstruction* reconstruction);
  void UpdateToothIcons();

  QListWidget* lstTeethList = nullptr;
  QPixmap otherIcon, selectedIcon;
  xToolChangeListening listening{this};
};
