#pragma once
// TCrownToothToolStepWidget: what the step panels share that work tooth by tooth on the crowns of
// a reconstruction with one tool (the abutments, the abutment notches).  Showing the panel starts
// its tool on the reconstruction; once the switch to that tool is done the first crown of the
// list becomes current, and the selected tooth is handed to the tool, whose values the
// active-tool panel shows.  The list holds the crowns only (no pontics); its icons mark the
// selected tooth (state 1) among the others (state 0).  "Proceed With Crown And Bridge" leaves
// the step on branch 1 where the reconstruction allows it; at every resize its caption is fitted
// to the panel's width (a smaller font, the whole text as tooltip) so it is never cut.
//
// With another tool running, selecting a tooth only changes the icons.  The list is filled once;
// the teeth must outlive the panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "IxInputModeEvents.h"
#include "xToolChangeListening.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

class QListWidget;
class TActiveToolWidget;
class TVLButton;
class xReconstruction;
class xToothInfo;
class xWidget;

class TCrownToothToolStepWidget : public QWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  ~TCrownToothToolStepWidget() override;

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

 protected:
  // Hands the selected tooth to the running tool when it is the panel's (else does nothing).
  using ToothHandOver = std::function<void(xWidget* activeTool, xToothInfo* tooth)>;
  // When the branch button asks the reconstruction whether it may show: at every show, or once,
  // when the panel is built for its step.
  enum class ProceedAsked { AtEveryShow, OnceAtBuild };

  TCrownToothToolStepWidget(xReconstruction* reconstruction, int toolId, const char* objectName,
                            const QString& proceedCaption, ToothHandOver handOver, ProceedAsked asked,
                            QWidget* parent);

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildForm(const char* objectName, const QString& proceedCaption);
  void UpdateProceedButton();
  void UpdateToothIcons();

  xReconstruction* reconstruction = nullptr;
  const int toolId;
  const ToothHandOver handOver;
  const ProceedAsked proceedAsked;
  QPixmap otherIcon, selectedIcon;
  TVLButton* btnProceedWithCrownAndbridge = nullptr;
  QListWidget* lstTeethList = nullptr;
  TActiveToolWidget* activeToolWidget = nullptr;
  xToolChangeListening listening{this};
};
