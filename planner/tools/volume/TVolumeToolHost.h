#pragma once
// TVolumeToolHost: what the voxel tool panels (bone removal, path tracker, image filter) ask of
// the planner's main window.  The panels sit below the main window, so they reach it only
// through this interface; the main window's implementation lives beside it
// (TMainWindowVolumeToolHost).  Every answer has a silent default: no volume, no cursor, no
// clipping box, no slice, every request dropped.
//
// GUI thread only.  The volume is never owned.

#include <QString>

#include <vector>

class TRawData;

// The slice a 2D view shows: its raw values row by row and the view's window.
struct TPreviewSlice {
  int width = 0;
  int height = 0;
  std::vector<short> pixels;
  int windowLow = 0;
  int windowHigh = 0;
};

class TVolumeToolHost {
 public:
  virtual ~TVolumeToolHost() = default;

  virtual TRawData* GetVolume() { return nullptr; }
  // The 3D cursor (the cursor cross's centre) in voxel indices, fractions kept.
  virtual bool GetCursorVoxel(double /*voxel*/[3]) { return false; }
  // The 3D view's clipping box in voxel indices, fractions kept, when the box is switched on.
  virtual bool GetClippingBoxVoxels(double /*lower*/[3], double /*upper*/[3]) { return false; }
  // The value range of the volume-rendering histogram (the value choosers' axis).
  virtual void GetHistogramRange(int& low, int& high) {
    low = -1024;
    high = 3071;
  }
  // The red highlight of the values low..high in the three slice views, and its end.
  virtual void ShowWindowHighlight(int /*low*/, int /*high*/) {}
  virtual void ClearWindowHighlight() {}
  // One undo step on the volume around a voxel edit; Start answers the step's index.
  virtual int StartVolumeUndo(const QString& /*text*/) { return -1; }
  virtual void EndVolumeUndo(int /*index*/) {}
  // The voxels changed (flag 0): every volume view is refreshed.
  virtual void RefreshVolumeViews(int /*flag*/) {}
  // A traced path (voxel indices) shown as the custom panoramic curve.
  virtual void ShowTracedPath(const int* /*x*/, const int* /*y*/, const int* /*z*/, int /*count*/) {}
  // The slice the axial view shows (hidden ones included), else the sagittal view's; false
  // without either.
  virtual bool GetPreviewSlice(TPreviewSlice& /*slice*/) { return false; }
};
