#pragma once
// TFreeModellation: the free-modelling tool panel of the guide and tray wizards.  Its checkable
// tool buttons by their object names: btnVolumeAdd, btnVolumeSmooth, btnVolumeFill, btnExtrusions,
// btnExtrusionsSlot, and the tray handle's btnTrayHandle ("Add holder", CAD tool 37) and
// btnTrayHandleOther ("Add STL", tool 38); btnMergeTrayHandle ("Merge holder/STL") melts the
// placed handle into the tray and is enabled only while a handle tool has placed one.  Its stored brush and hole settings (group "Volume_Tools", per page and, for
// the brushes, per brush mode) go to the CAD tool property table, so the volume tools start from
// them; the sliders that show and store them are not built yet.

#include "IxKelmoCADEvents.h"

#include <QString>
#include <QWidget>

class QToolButton;

class TFreeModellation : public QWidget, public IxKelmoCADToolChangeEvent {
  Q_OBJECT

 public:
  explicit TFreeModellation(QWidget* parent = nullptr);
  ~TFreeModellation() override;

  // Pushes the stored settings of the current mode into the CAD tool properties: with a hole
  // button checked the hole size, length and rotation (11 to 13), else the brush size and
  // strength of the checked brush (9 and 10).  Nothing while the CAD module is not running.
  void ApplyToolSettings();
  // The page the panel serves, part of every settings key: "_Surgical" (the default: block-out
  // and guide pages), "_Tray" or "_TrayFreeform".
  void SetPageTag(const QString& tag) { pageTag = tag; }
  QString GetPageTag() const { return pageTag; }
  // "Fill", "Add" or "Smooth" after the checked brush button (in that order), else empty.
  QString GetBrushMode() const;

  QToolButton* btnVolumeAdd = nullptr;
  QToolButton* btnVolumeSmooth = nullptr;
  QToolButton* btnVolumeFill = nullptr;
  QToolButton* btnExtrusions = nullptr;
  QToolButton* btnExtrusionsSlot = nullptr;
  QToolButton* btnTrayHandle = nullptr;
  QToolButton* btnTrayHandleOther = nullptr;
  QToolButton* btnMergeTrayHandle = nullptr;

  // A tool switch: "Merge holder/STL" off, and a new handle tool enables it once it has placed.
  void OnCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) override;
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}

 public slots:
  // A tool button was clicked: only it keeps its check, its CAD tool ("Tool" property) starts,
  // or ends when it is the current one; it stays checked only when its tool became active.
  void SetTool(bool checked);
  // Merges the active handle tool's handle, ends the tool and unchecks the two handle buttons.
  void MergeHandle();

 private:
  QString pageTag = QStringLiteral("_Surgical");
};
