#pragma once
// TCreateTrayWidget: the tray panel of the tray wizard (layout 33) on its form createTrayUI:
// four settings rows (Tray Offset, Tray Thickness, Individual Offset, Brush diameter), the
// offset-zone brushes "Offset Region" and "Stop Region" (CAD tools 40 and 41), "Clear Region" and
// "Draw region" (the contour tool 36), "Delete" and "Apply".  The panel holds no geometry: it
// reaches the CAD module only through xKelmoCAD.
//
// Settings: the rows show the stored values of group "MainSettings" ("Trey_Main_Offset",
// "Trey_Thickness", "Trey_StopRegion_Offset", "Trey_StopRegion_Brush") and every change of a row
// writes all four back at once.  ApplyTraySettings pushes them into the CAD tool properties 20 to
// 23 with fixed ranges before a tray tool starts; the tray offset's default there (2.5) differs
// on purpose from the one its row shows (1.0).
//
// Tools: a tool button's CAD tool is its "Tool" property; a click starts it, or ends it when it
// runs; the outline first takes an old tray away and selects and shows the tray undercut.  After
// every tool change the buttons follow the tool and whether a tray exists, and the rows bind to
// the tool's parameters: the contour tool's MainOffset, PerimeterThickness and
// OcclusionThickness, the region brushes' ToolSize.  While the contour tool runs, "Clear Region"
// empties its contour and "Apply" (or finishing the contour in the view) builds the tray; fewer
// than 3 points get the warning "At least 3 contour points have to be defined!".  "Delete",
// enabled while a tray exists and no contour is drawn, takes the tray away and starts a new
// outline.
//
// Every tray step runs the module; outside them (xKelmoCAD::RunsGuideTools false) the buttons only
// toggle.
//
// @warning GUI thread only.

#include "IxKelmoCADEvents.h"

#include <QMetaObject>
#include <QWidget>

#include <memory>
#include <vector>

class QToolButton;
class TVLSettingsSlider;
namespace Ui {
class createTrayUI;
}

class TCreateTrayWidget : public QWidget, public IxKelmoCADToolChangeEvent {
  Q_OBJECT

 public:
  explicit TCreateTrayWidget(QWidget* parent = nullptr);
  ~TCreateTrayWidget() override;

  // Pushes the four stored tray settings into the CAD tool properties 20 to 23 (value, range and
  // step) before a tray tool starts; nothing while the CAD module is not running.
  void ApplyTraySettings();
  // Writes the four rows' shown values to their settings.
  void SaveTraySettings();
  // For a tray that is there while no tool runs (the step entered again): the offset, thickness
  // and individual offset rows show what the tray was made with (Apply notes them on the tray,
  // and they go to the plan and the project with it), otherwise (a tray made before they were
  // kept) the values the outline tool starts from, which are also what a Delete and a new Apply
  // would use.  Nothing is bound or stored.
  void ShowTrayValues();

  // The outline button ("Draw region") for index 0; null for another index.
  QToolButton* GetDrawButton(int index) const;
  QToolButton* GetClearRegionButton() const;
  QToolButton* GetGenerateButton() const;
  QToolButton* GetDeleteButton() const;
  QToolButton* GetOffsetRegionButton() const;
  QToolButton* GetStopRegionButton() const;
  TVLSettingsSlider* GetTrayOffsetRow() const { return offsetSlider; }
  TVLSettingsSlider* GetThicknessRow() const { return thicknessSlider; }
  TVLSettingsSlider* GetIndividualOffsetRow() const { return individualOffsetSlider; }
  TVLSettingsSlider* GetBrushRow() const { return brushSlider; }
  Ui::createTrayUI& Form() const { return *form; }

  // A tool button (the outline, or a region brush): its tool on, or off when it is the one
  // running; the outline first takes an old tray away.
  void SetTool(QToolButton* button, bool checked);

  void OnCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) override;
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}

 public slots:
  // Builds the tray from the contour tool's outline: with fewer than 3 points a warning and
  // nothing else; after a tray was made the contour tool ends and the outline button is
  // unchecked; when it could not be made the tool stays.  Nothing without the contour tool.
  void GenerateTray();
  // The clicked tool button's SetTool.
  void SetTool(bool checked);
  // Kept for the form's tray-source choice; it has no action.
  void SelectTraySource(bool) {}
  // "Delete": takes the tray away and starts drawing again on the tray undercut.
  void DeleteTray();
  // Empties the contour tool's outline; nothing without the contour tool.
  void ClearRegion();

 private:
  void ConnectSaves();

  std::unique_ptr<Ui::createTrayUI> form;
  TVLSettingsSlider* thicknessSlider = nullptr;
  TVLSettingsSlider* offsetSlider = nullptr;
  TVLSettingsSlider* individualOffsetSlider = nullptr;
  TVLSettingsSlider* brushSlider = nullptr;
  // The active tool's parameter connections to the rows, cut at the next tool change.
  std::vector<QMetaObject::Connection> bindings;
};
