#pragma once
// TFreeModellation: the free-modelling tool panel of the guide and tray wizards.  Its checkable
// tool buttons by their object names: btnVolumeAdd, btnVolumeSmooth, btnVolumeFill, btnExtrusions,
// btnExtrusionsSlot.  So far without the tools' settings.

#include <QWidget>

class QToolButton;

class TFreeModellation : public QWidget {
  Q_OBJECT

 public:
  explicit TFreeModellation(QWidget* parent = nullptr);

  // Hands the panel's settings to the active CAD tool; nothing to hand over yet.
  void ApplyToolSettings() {}

  QToolButton* btnVolumeAdd = nullptr;
  QToolButton* btnVolumeSmooth = nullptr;
  QToolButton* btnVolumeFill = nullptr;
  QToolButton* btnExtrusions = nullptr;
  QToolButton* btnExtrusionsSlot = nullptr;
};
