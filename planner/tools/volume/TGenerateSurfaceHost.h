#pragma once
// TGenerateSurfaceHost: what the threshold surface panel asks of the planner's main window.
//
// The volume tools sit below the main window, so the panel's controller cannot call it; the main
// window installs an implementation.  Every operation has a silent default (no volume, nothing
// generated), which is also what a controller without host sees.
//
// GUI thread only.

#include <QColor>
#include <QString>

class QWidget;

class TGenerateSurfaceHost {
 public:
  virtual ~TGenerateSurfaceHost() = default;

  // The axial, coronal and sagittal views tint the voxels whose value lies in low..high.
  virtual void SetThresholdHighlight(int /*low*/, int /*high*/) {}
  // The lowest and highest voxel value of the loaded volume (0, 0 without one).
  virtual int VolumeScalarMin() const { return 0; }
  virtual int VolumeScalarMax() const { return 0; }
  // Builds the iso-surface at `threshold` with the sampling of quality choice `qualityIndex`
  // (0 highest to 3 performance) as a planning object in `colour`.  False when nothing was
  // made (the host has told the user why).
  virtual bool GenerateThresholdSurface(int /*threshold*/, int /*qualityIndex*/, const QColor& /*colour*/) {
    return false;
  }
  // Writes the last generated surface to `path` as STL; false when there is none or the write
  // failed (the host has told the user why).
  virtual bool ExportGeneratedSurface(const QString& /*path*/) { return false; }
  // The parent of the panel's dialogs.
  virtual QWidget* DialogParent() const { return nullptr; }
};
