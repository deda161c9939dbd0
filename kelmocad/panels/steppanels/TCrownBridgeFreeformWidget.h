#pragma once
// TCrownBridgeFreeformWidget: the sculpting panel of the workflows' dedicated freeform steps
// ("Freeform", "Abutment Freeform", "Bar Freeform", "Gingigva Freeform").  Five checkable tool
// buttons sculpt what the reconstruction offers at its step: "Smooth" (8), "Fill" (10), "Add
// Material" (11), "Remove Material" (12) and "Local Geometry Transform" (13), each tool handed
// the reconstruction as "FreeformVisualObjects"; a click on the running tool's button leaves it.
// For a custom abutment reconstruction holding abutment shrinks it also offers "Shrinking
// Abutments" (71) and "Movement Constraints" (73) on the reconstruction.  Showing the panel
// starts no tool.  "Finish Work", shown where the reconstruction may end its
// work at the step, switches the main window to the project set-up (layout 35).
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TSingleToolStepWidget.h"

#include <memory>

class QAbstractButton;
class xObject;
class xToolButtons;

class TCrownBridgeFreeformWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeFreeformWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TCrownBridgeFreeformWidget() override;

  QAbstractButton* GetFinishWorkButton() const { return finishWork; }
  // The button of a sculpting or shrink tool and the bag it lends the tool; null for an id without one.
  QAbstractButton* GetToolButton(int toolId) const;
  const xObject* GetToolBag(int toolId) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  xReconstruction* reconstruction = nullptr;
  QAbstractButton* finishWork = nullptr;
  std::unique_ptr<xToolButtons> toolButtons;
  std::unique_ptr<xToolButtons> shrinkButtons;
};
