#pragma once
// TMainFormSurfaceHost: the main window's side of the threshold surface panel (the 2D highlight,
// the volume's value range, the generation and export of the surface).  A child of the window.
//
// GUI thread only.

#include "TGenerateSurfaceHost.h"

#include <QObject>

class TfrmMainForm;

class TMainFormSurfaceHost : public QObject, public TGenerateSurfaceHost {
  Q_OBJECT

 public:
  explicit TMainFormSurfaceHost(TfrmMainForm* window);

  void SetThresholdHighlight(int low, int high) override;
  int VolumeScalarMin() const override;
  int VolumeScalarMax() const override;
  // Quality 0 samples every voxel, 1 halves x and y, 2 halves every axis, 3 takes every third.
  bool GenerateThresholdSurface(int threshold, int qualityIndex, const QColor& colour) override;
  bool ExportGeneratedSurface(const QString& path) override;
  QWidget* DialogParent() const override;

  // The sampling steps of a quality index of the panel's list (clamped to 0..3).
  static void QualitySampling(int qualityIndex, int reduction[3]);

 private:
  TfrmMainForm* window_;
};
