#pragma once
// TMainWindowVolumeToolHost: the main window's side of TVolumeToolHost, for the voxel tool
// panels (bone removal, path tracker, image filter): the volume, the cursor cross, the 3D view's
// clipping box, the slices' window highlight, the volume undo steps and refresh, the traced path
// as the custom panoramic curve, and the slice of the axial (else sagittal) view.
//
// Holds the window weakly: once it is gone every answer is the silent default.
//
// GUI thread only.

#include "TVolumeToolHost.h"

#include <QPointer>

#include <memory>

class TfrmMainForm;

class TMainWindowVolumeToolHost : public TVolumeToolHost {
 public:
  explicit TMainWindowVolumeToolHost(TfrmMainForm* window);

  TRawData* GetVolume() override;
  bool GetCursorVoxel(double voxel[3]) override;
  bool GetClippingBoxVoxels(double lower[3], double upper[3]) override;
  void GetHistogramRange(int& low, int& high) override;
  void ShowWindowHighlight(int low, int high) override;
  void ClearWindowHighlight() override;
  int StartVolumeUndo(const QString& text) override;
  void EndVolumeUndo(int index) override;
  void RefreshVolumeViews(int flag) override;
  void ShowTracedPath(const int* x, const int* y, const int* z, int count) override;
  bool GetPreviewSlice(TPreviewSlice& slice) override;

 private:
  QPointer<TfrmMainForm> window;
};

// The main window's "Filter Image" command: the modal dialog, run and deleted at once.
void RunFilterImageDialog(TfrmMainForm& window);
