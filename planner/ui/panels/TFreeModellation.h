#pragma once
// TFreeModellation: the free-modelling panel of the guide and tray wizards on its form
// freeModellationFrm: the volume brushes btnVolumeAdd ("Add/Remove", CAD tool 26),
// btnVolumeSmooth ("Smooth", 25) and btnVolumeFill ("Fill up surface", 28) with the Brush size and
// Brush strength rows; the holes btnExtrusions ("Cylinder", 33) and btnExtrusionsSlot ("Slot",
// 34) with the Hole Size, Hole Length and Hole Rotation rows; on the tray pages btnTrayHandle
// ("Add holder", 37) and btnTrayHandleOther ("Add STL", 38), and btnMergeTrayHandle ("Merge
// holder/STL"), which melts the placed handle into the tray and is enabled only while a handle
// tool has placed one.  The panel holds no geometry: it reaches the CAD module only through
// xKelmoCAD.
//
// Settings: group "Volume_Tools", one key per row, page tag ("_Surgical", "_Tray",
// "_TrayFreeform") and, for the brush rows, brush mode ("Fill", "Add", "Smooth" after the checked
// brush, else empty): "volumeToolSizeSlider", "volumeToolStrengthSlider", "cylinderSizeSlider",
// "cylinderLengthSlider", "cylinderAngleSlider".  Every row change is saved at once under the
// current tag and mode; ApplyToolSettings pushes the stored values of the current mode into the
// CAD tool properties 9 to 13 before a tool starts.
//
// Tools: a tool button's CAD tool is its "Tool" property; a click unchecks the others, starts
// the tool (or ends it when it runs) and leaves the button checked only when its tool became
// active.  Every tool change rebinds the rows to the new tool's parameters (the brushes'
// ToolSize and ToolStrength, the holes' ImpressionSize, ImpressionHeight, ImpressionAngle).
// Every guide and tray step runs the module; outside them (the module stopped) the brush and hole
// buttons only check one at a time.
//
// @warning GUI thread only.

#include "IxKelmoCADEvents.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QToolButton;
class TVLSettingsSlider;
namespace Ui {
class freeModellationFrm;
}

class TFreeModellation : public QWidget, public IxKelmoCADToolChangeEvent {
  Q_OBJECT

 public:
  explicit TFreeModellation(QWidget* parent = nullptr);
  ~TFreeModellation() override;

  // Pushes the stored settings of the current mode into the CAD tool properties: with a hole
  // button checked the hole size, length and rotation (11 to 13), else the brush size and
  // strength of the checked brush (9 and 10).  Nothing while the CAD module is not running.
  void ApplyToolSettings();
  // Writes the shown values of the current mode's rows under the current tag (and mode).
  void SaveToolSettings();
  // The page the panel serves, part of every settings key: "_Surgical" (the default: block-out
  // and guide pages), "_Tray" or "_TrayFreeform".
  void SetPageTag(const QString& tag) { pageTag = tag; }
  QString GetPageTag() const { return pageTag; }
  // "Fill", "Add" or "Smooth" after the checked brush button (in that order), else empty.
  QString GetBrushMode() const;
  // Whether a click on a brush or hole button starts the module's tool (else it only toggles).
  static bool ModuleRunsVolumeTools();

  // A page of the panel begins: the brush and hole buttons unchecked, "Merge holder/STL" off,
  // the holes and the tray handle shown where the page has them.
  void BeginPage(bool holes, bool trayHandles, bool spacer);
  // The brush buttons, the hole buttons with the holes panel, and the Brush size, Brush strength,
  // Hole Size and Hole Length rows enabled or disabled together.
  void SetToolsEnabled(bool on);

  TVLSettingsSlider* GetBrushSizeRow() const { return brushSizeSlider; }
  TVLSettingsSlider* GetBrushStrengthRow() const { return brushStrengthSlider; }
  TVLSettingsSlider* GetHoleSizeRow() const { return holeSizeSlider; }
  TVLSettingsSlider* GetHoleLengthRow() const { return holeLengthSlider; }
  TVLSettingsSlider* GetHoleRotationRow() const { return holeRotationSlider; }
  Ui::freeModellationFrm& Form() const { return *form; }

  QToolButton* btnVolumeAdd = nullptr;
  QToolButton* btnVolumeSmooth = nullptr;
  QToolButton* btnVolumeFill = nullptr;
  QToolButton* btnExtrusions = nullptr;
  QToolButton* btnExtrusionsSlot = nullptr;
  QToolButton* btnTrayHandle = nullptr;
  QToolButton* btnTrayHandleOther = nullptr;
  QToolButton* btnMergeTrayHandle = nullptr;

  // A tool switch: the rows rebound, "Merge holder/STL" off, and a new handle tool enables it
  // once it has placed.
  void OnCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) override;
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}

 public slots:
  // A tool button was clicked: only it keeps its check, its CAD tool ("Tool" property) starts,
  // or ends when it is the current one; it stays checked only when its tool became active.
  void SetTool(bool checked);
  // Merges the active handle tool's handle, ends the tool and unchecks the two handle buttons.
  void MergeHandle();

 private:
  bool HolesChecked() const;

  std::unique_ptr<Ui::freeModellationFrm> form;
  TVLSettingsSlider* brushSizeSlider = nullptr;
  TVLSettingsSlider* brushStrengthSlider = nullptr;
  TVLSettingsSlider* holeSizeSlider = nullptr;
  TVLSettingsSlider* holeLengthSlider = nullptr;
  TVLSettingsSlider* holeRotationSlider = nullptr;
  std::vector<QMetaObject::Connection> bindings;
  QString pageTag = QStringLiteral("_Surgical");
};
