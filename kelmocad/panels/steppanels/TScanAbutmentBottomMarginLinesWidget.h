#pragma once
// TScanAbutmentBottomMarginLinesWidget: the step panel "Bottom Margin" of the workflows on scan
// bodies (the egg shells among them).  It lists the crown teeth (pontics have no bottom margin);
// showing it starts the scan-abutment bottom-margin tool (74) on the reconstruction's support
// bottoms, and once that switch is done the first row becomes current.  The selected tooth is the
// tool's active tooth, whose stored settings the active-tool panel shows; its icon marks it
// (state 1) among the others (state 0).  "Apply To All Teeth" hands every listed tooth, in row
// order, to the tool, which gives each support bottom the current settings.
//
// With another tool running, selecting a tooth only changes the icons and "Apply To All Teeth"
// does nothing.  The list is filled once; the teeth must outlive the panel.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "IxInputModeEvents.h"
#include "xToolChangeListening.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

class QListWidget;
class TActiveToolWidget;
class TVLButton;
class xReconstruction;
class xToothInfo;

class TScanAbutmentBottomMarginLinesWidget : public QWidget, public IxToolChangeEvent {
  Q_OBJECT

 public:
  static constexpr int kToolId = 74;

  explicit TScanAbutmentBottomMarginLinesWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TScanAbutmentBottomMarginLinesWidget() override;

  // IxToolChangeEvent
  void OnToolChanging(IxToolChangeEvent* sender, int newTool, int oldTool) override;
  void OnToolChanged(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolChangeFinished(IxToolChangeEvent* sender, int tool, int oldTool) override;
  void OnToolStateChanged(IxToolChangeEvent* sender) override;

  // "Apply To All Teeth": the tool's current settings onto every listed tooth, in row order.
  void ApplyToAll();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildForm();
  void UpdateToothIcons();
  std::vector<xToothInfo*> ListedTeeth() const;

  xReconstruction* reconstruction = nullptr;
  QPixmap otherIcon, selectedIcon;
  QListWidget* lstTeethList = nullptr;
  TActiveToolWidget* activeToolWidget = nullptr;
  TVLButton* btnApplyToAll = nullptr;
  xToolChangeListening listening{this};
};
