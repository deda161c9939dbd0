#pragma once
// TCrownBridgeParametricAbutmentsWidget: the step panel of the abutments ("Abutments"), one
// parametric abutment per crown tooth.  Showing it starts the abutments tool (75) on the
// reconstruction; once the switch to 75 is done the first crown of the list becomes current, and
// the selected tooth is the tool's active tooth, whose abutment values the active-tool panel
// shows.  The list holds the crowns only (no pontics); its icons mark the selected tooth (state 1)
// among the others (state 0).  "Proceed With Crown And Bridge" leaves the step on branch 1 where
// the reconstruction allows it.
//
// With another tool running, selecting a tooth only changes the icons.  The list is filled once;
// the teeth must outlive the panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "IxInputModeEvents.h"
#include "xToolChangeListening.h"

#include <QPixmap>
#include <QWidget>

class QListWidget;
class TActiveToolWidget;
class TVLButton;
class xReconstruction;

class TCrownBridgeParametricAbutmentsWidget : public QWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  static constexpr int kToolId = 75;

  explicit TCrownBridgeParametricAbutmentsWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TCrownBridgeParametricAbutmentsWidget() override;

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void UpdateToothIcons();

  xReconstruction* reconstruction = nullptr;
  QPixmap otherIcon, selectedIcon;
  TVLButton* btnProceedWithCrownAndbridge = nullptr;
  QListWidget* lstTeethList = nullptr;
  TActiveToolWidget* activeToolWidget = nullptr;
  xToolChangeListening listening{this};
};
