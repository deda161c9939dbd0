#pragma once
// TWaxupBridgeAbutmentNotchWidget: the step panel of the abutment notches ("Abutment Notch"), one
// notch per abutment, tooth by tooth.  Showing it starts the notch tool (72) on the
// reconstruction; once the switch to 72 is done the first crown of the list becomes current, and
// the selected tooth is the tool's active tooth, whose notch the active-tool panel shows.  The
// list holds the crowns only (no pontics); its icons mark the selected tooth (state 1) among the
// others (state 0).  "Proceed With Crown And Bridge" leaves the step on branch 1; whether it is
// shown is asked of the reconstruction once, when the panel is built for its step.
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

class TWaxupBridgeAbutmentNotchWidget : public QWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  static constexpr int kToolId = 72;

  explicit TWaxupBridgeAbutmentNotchWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TWaxupBridgeAbutmentNotchWidget() override;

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
