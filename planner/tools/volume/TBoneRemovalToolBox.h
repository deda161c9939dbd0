#pragma once
// TBoneRemovalToolBox: the "Bone/Tissue Removal" dock.  It removes from the volume the connected
// region of voxels in the window [Left, Right] that touches the 3D cursor: the region is grown
// on a grid of the chosen quality, optionally separated from thinly joined structures (uncheck
// "Remove More Regions"), widened by in-plane dilations and written back as the volume's
// minimum value.  "Increase Removed Region" widens the last region by one more ring.  Each
// removal and each widening is one undo step on the volume.
//
// Settings: `Bone_Removal`/`Left`, `Right`, `Quality` (2), written after each removal.
//
// GUI thread only; a removal blocks the event loop under a busy cursor.
//
// TBoneRemovalToolBox, TPathTrackerToolBox, TFilterDialog: whole: the "Bone/Tissue Removal" and
// "Path Tracker" docks (one undo step per removal and per widening) and the "Filter Image"
// dialog (one undo step "Image Filtering"), reached from the Volume menu (and the hidden main
// toolbar's Tools menu); they reach the main window through TVolumeToolHost, implemented by
// mainwindow/TMainWindowVolumeToolHost.cpp (the red window highlight through
// ShowThresholdOverlay); the window chooser is ShadeWidget's window form; the volume median
// (volume/VoxelMedian.cpp) gives vtkImageMedian3D's voxels by selection.
//
// @sa TBoneRemovalEngine, RunBoneRemoval

#include "TValueWindowToolBox.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TBoneRemovalEngine;

class TBoneRemovalToolBox : public TValueWindowToolBox {
  Q_OBJECT

 public:
  explicit TBoneRemovalToolBox(std::unique_ptr<TVolumeToolHost> host, QWidget* parent = nullptr);
  ~TBoneRemovalToolBox() override;

  TBoneRemovalEngine* GetEngine() const { return engine.get(); }

  QComboBox* cmbQuality = nullptr;
  QCheckBox* chkRemoveMore = nullptr;
  QPushButton* btnRemoveBones = nullptr;
  QPushButton* btnIncreaseRegion = nullptr;
  QPushButton* btnHelp = nullptr;

 public Q_SLOTS:
  void RemoveBones();
  void IncreaseRegion();
  void Help();

 private:
  // Writes the marked region into the volume as one undo step named `undoText`.
  void ApplyAsUndoStep(const QString& undoText);

  std::unique_ptr<TBoneRemovalEngine> engine;
  // The last removal found a region: only then does widening change the volume.
  bool regionFound = false;
};
