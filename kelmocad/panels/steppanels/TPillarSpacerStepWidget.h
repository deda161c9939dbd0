#pragma once
// TPillarSpacerStepWidget: what the three step panels of the pillar set-up tool share (the
// pillars 63, the spacers 64, the spacers with slots 65; one tool class told apart by the id).
// Showing a panel starts its tool on the reconstruction's pillar part (none when it has none).
// Its tooth list holds the reconstruction's teeth, without the pontics where the panel works on
// crowns only; the selected row is the tool's tooth (state icon 1, the others state icon 0), and
// once the switch to the panel's own tool is done the first row is selected.  The apply button
// under the tool's controls hands the tool's values to every listed tooth.  With another tool
// running, the list only changes its icons and the apply button does nothing.
//
// The derived panels add their own controls first, then the list (AddTeethList) and the apply
// button (AddApplyButton).
//
// @warning GUI thread only; the reconstruction and its teeth must outlive the panel.

#include "IxInputModeEvents.h"
#include "TSingleToolStepWidget.h"
#include "xToolChangeListening.h"

#include <QPixmap>

#include <vector>

class QAbstractButton;
class QListWidget;
class xToothInfo;

class TPillarSpacerStepWidget : public TSingleToolStepWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  TPillarSpacerStepWidget(const char* formName, int toolId, xReconstruction* reconstruction, QWidget* parent);
  ~TPillarSpacerStepWidget() override;

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

  QListWidget* GetTeethList() const { return lstTeethList; }
  // The listed teeth, in row order.
  std::vector<xToothInfo*> GetListedTeeth() const;
  void ApplyToAll();

 protected:
  void showEvent(QShowEvent* event) override;
  void AddTeethList(xReconstruction* reconstruction, bool crownsOnly);
  // "btnApplyToAll" with the text (translated in the form's context) under the tool's controls.
  QAbstractButton* AddApplyButton(const char* text);

 private:
  void UpdateToothIcons();

  QListWidget* lstTeethList = nullptr;
  QPixmap otherIcon, selectedIcon;
  xToolChangeListening listening{this};
};
