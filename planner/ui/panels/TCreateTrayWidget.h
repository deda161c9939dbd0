#pragma once
// TCreateTrayWidget: the tray panel of the tray wizard (layout 33): two checkable drawing buttons
// (the tray's outline and its handle), a reset, "Clear Region" and "Apply".  Its stored tray
// settings (group "MainSettings") go to the CAD tool property table, so the tray tools start from
// them; the sliders that show and store them are not built yet.
//
// Once the module's guide tools are in charge (xKelmoCAD::RunsGuideTools; until then the planner
// draws the outline itself and only reads the button), the outline button switches the CAD
// contour tool (36) on and off: it takes an existing tray
// away first and selects and shows the tray undercut.  While the contour tool runs, "Clear
// Region" empties its contour and "Apply" (or finishing the contour in the view) builds the tray
// (GenerateTray); "Delete", enabled while a tray exists and no contour is drawn, takes the tray
// away and starts a new outline.  Before a tray exists, "Offset Region" and "Stop Region" run the
// offset-region brushes (tools 40 and 41) on the tray undercut.  The panel follows the CAD tool changes to keep its buttons in step.

#include "IxKelmoCADEvents.h"

#include <QWidget>

class QToolButton;

class TCreateTrayWidget : public QWidget, public IxKelmoCADToolChangeEvent {
  Q_OBJECT

 public:
  explicit TCreateTrayWidget(QWidget* parent = nullptr);
  ~TCreateTrayWidget() override;

  // Pushes the four stored tray settings into the CAD tool properties 20 to 23 (value, range and
  // step) before a tray tool starts; nothing while the CAD module is not running.
  void ApplyTraySettings();
  // Drawing button 0 (the outline) or 1 (the handle); null for another index.
  QToolButton* GetDrawButton(int index) const {
    return index == 0 ? drawButton : index == 1 ? drawHandleButton : nullptr;
  }
  QToolButton* GetResetButton() const { return resetButton; }
  QToolButton* GetClearRegionButton() const { return clearRegionButton; }
  QToolButton* GetGenerateButton() const { return generateButton; }
  QToolButton* GetDeleteButton() const { return deleteButton; }
  // "Offset Region" (tool 40) and "Stop Region" (tool 41), the offset-region brushes.
  QToolButton* GetOffsetRegionButton() const { return offsetRegionButton; }
  QToolButton* GetStopRegionButton() const { return stopRegionButton; }
  // Whether one of the two drawing buttons is checked.
  bool IsDrawing() const;

  // Builds the tray from the contour tool's outline: with fewer than 3 points a warning and
  // nothing else; after a tray was made the contour tool ends and the outline button is
  // unchecked; when it could not be made the tool stays.  Nothing without the contour tool.
  void GenerateTray();
  // Empties the contour tool's outline; nothing without the contour tool.
  void ClearRegion();
  // A tool button (the outline, or a region brush): its tool (the button's "Tool" property) on,
  // or off when it is the one running; the outline first takes an old tray away.
  void SetTool(QToolButton* button, bool checked);
  // "Delete": takes the tray away and starts drawing again on the tray undercut.
  void DeleteTray();

  void OnCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) override;
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}

 private:
  QToolButton* drawButton = nullptr;
  QToolButton* drawHandleButton = nullptr;
  QToolButton* resetButton = nullptr;
  QToolButton* clearRegionButton = nullptr;
  QToolButton* generateButton = nullptr;
  QToolButton* deleteButton = nullptr;
  QToolButton* offsetRegionButton = nullptr;
  QToolButton* stopRegionButton = nullptr;
};
