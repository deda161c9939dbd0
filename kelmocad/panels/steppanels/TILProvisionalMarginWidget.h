#pragma once
// TILProvisionalMarginWidget: the provisional's "Margin Lines" step panel: tooth by tooth the user
// fits margin line 0 of each crown on its model.  Showing the panel starts the provisional margin
// tool (62); once the switch is done the first row is current, and the current tooth is handed to
// the tool at once (a crown gets the fit circle on the model of its jaw, a pontic nothing).  When
// the tool reports a finished line the next row becomes current (the last wraps to the first; a
// single row stays), which starts the editing there.  The list icons tell a crown whose line is
// drawn (state 2) from one still to draw (state 0) and a pontic (state 3).
//
// For the provisional (kind 1) three buttons leave the step along the other workflows: "Proceed
// To Spacer Creation" (branch 1), "Proceed To Jig Impression Tray" (2) and "Proceed To Without
// Bar Creation" (3); the wizard bar's Next goes on to the pillars (0).
//
// The tool outlives the panel (the next step's panel ends it): the panel takes its callback back
// when it goes, and a callback that still fires after that reaches no panel.  With another tool
// running, a selection only refreshes the icons.
//
// @warning GUI thread only; the reconstruction and its teeth must outlive the panel.

#include "IxInputModeEvents.h"
#include "StepTeethList.h"
#include "TSingleToolStepWidget.h"
#include "xToolChangeListening.h"

class QListWidget;
class xToothInfo;

class TILProvisionalMarginWidget : public TSingleToolStepWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  static constexpr int kToolId = 62;

  explicit TILProvisionalMarginWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TILProvisionalMarginWidget() override;

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

  // The next row becomes current (the last wraps to the first, none current gives the first);
  // with fewer than two rows nothing changes.
  void SelectNextTooth();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnToothSelectionChanged();
  void ToggleMarginLineEditing();
  xToothInfo* GetCurrentTooth() const;
  void UpdateToothIcons();

  QListWidget* lstTeethList = nullptr;
  vl::cad::ToothStateIcons icons;
  xToolChangeListening listening{this};
};
