/*
 * Answers the voxel tools' questions from the main window's current state and forwards their
 * commands to it. Positions come from the cursor cross and the 3D view's clipping box in model
 * coordinates and are converted to voxels through the volume. Each call looks up the window,
 * volume and view afresh and tests them for null, so a missing one yields false, null, -1 or no
 * action. At the end, the filter dialog is run with such a host of its own.
 */
#include "TMainWindowVolumeToolHost.h"

#include "T2DProvider.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TFilterDialog.h"
#include "TLayoutManager.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"
#include "x3DEngine.h"

#include <algorithm>

namespace {

constexpr int kAxialImage = 0;
constexpr int kSagittalImage = 2;

}  // namespace

TMainWindowVolumeToolHost::TMainWindowVolumeToolHost(TfrmMainForm* window_) : window(window_) {}

TRawData* TMainWindowVolumeToolHost::GetVolume() { return window ? window->RawData() : nullptr; }

// On false the caller's array is left unwritten, so the result must be checked before the voxel is
// used.
bool TMainWindowVolumeToolHost::GetCursorVoxel(double voxel[3]) {
  TRawData* volume = GetVolume();
  TControl3DCollection* controls = window ? window->GetControl3DCollection() : nullptr;
  TControl3D* cross = controls ? controls->GetControl(_CURSOR_CROSS) : nullptr;
  if (!volume || !cross) return false;
  double model[3];
  cross->GetCentre(model);
  volume->ModelToVoxel(model, voxel);
  return true;
}

bool TMainWindowVolumeToolHost::GetClippingBoxVoxels(double lower[3], double upper[3]) {
  TRawData* volume = GetVolume();
  TRenderWindow* view = window ? window->GetRenderWindow() : nullptr;
  // A box that is switched off counts as no box, even if the view still holds its corners.
  if (!volume || !view || !view->IsClippingBoxEnabled()) return false;
  double low[3], high[3];
  view->GetClippingBox(low, high);
  volume->ModelToVoxel(low, lower);
  volume->ModelToVoxel(high, upper);
  return true;
}

void TMainWindowVolumeToolHost::GetHistogramRange(int& low, int& high) {
  // The base class sets the fallback range first; it stands unless a global 3D engine exists.
  TVolumeToolHost::GetHistogramRange(low, high);
  if (const x3DEngine* engine = x3DEngine::Global()) {
    low = engine->GetRangeLow();
    high = engine->GetRangeHigh();
  }
}

void TMainWindowVolumeToolHost::ShowWindowHighlight(int low, int high) {
  if (window) window->SetThresholdHighlight(low, high);
}

void TMainWindowVolumeToolHost::ClearWindowHighlight() {
  if (window) window->ClearThresholdHighlight();
}

int TMainWindowVolumeToolHost::StartVolumeUndo(const QString& text) {
  TRawData* volume = GetVolume();
  // The index returned here must be handed to EndVolumeUndo; -1 means no step was started, and
  // EndVolumeUndo ignores it.
  return (window && volume) ? window->StartUndoOperation(volume, text, 0) : -1;
}

void TMainWindowVolumeToolHost::EndVolumeUndo(int index) {
  if (window && index >= 0) window->EndUndoOperation(index, 0);
}

void TMainWindowVolumeToolHost::RefreshVolumeViews(int flag) {
  if (window) window->RefreshVolumeViews(flag);
}

void TMainWindowVolumeToolHost::ShowTracedPath(const int* x, const int* y, const int* z, int count) {
  if (window && window->tLayoutManager) window->tLayoutManager->StartVClayoutFromPoints(x, y, z, count);
}

bool TMainWindowVolumeToolHost::GetPreviewSlice(TPreviewSlice& slice) {
  TLayoutManager* layout = window ? window->tLayoutManager : nullptr;
  if (!layout) return false;
  TPresenterWindow* view = layout->GetPresenterWindow(kAxialImage, true);
  // Sagittal is tried only when there is no axial pane. An axial pane without a view or provider
  // ends in false, not in a second try.
  if (!view) view = layout->GetPresenterWindow(kSagittalImage, true);
  TWidget2D* widget = view && view->GetWidget2DCount() > 0 ? view->GetWidget2DAt(0) : nullptr;
  T2DProvider* provider = widget ? widget->GetProvider() : nullptr;
  if (!provider) return false;
  const short* pixels = provider->GetImageData();
  const int width = provider->GetWidth();
  const int height = provider->GetHeight();
  if (!pixels || width <= 0 || height <= 0) return false;
  slice.width = width;
  slice.height = height;
  // The pixels are copied, so the slice stays valid when the provider changes. Widening before the
  // multiplication keeps large products out of int: 50000 x 50000 is 2.5 billion, above the 32-bit
  // limit.
  slice.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
  slice.windowLow = provider->GetWindowLow();
  slice.windowHigh = provider->GetWindowHigh();
  return true;
}

void RunFilterImageDialog(TfrmMainForm& window) {
  auto* dialog = new TFilterDialog(std::make_unique<TMainWindowVolumeToolHost>(&window), &window);
  // Through the modal seam, so a test can answer the dialog instead of waiting on it.
  TModalRunner::ExecDialog(*dialog);
  // The window is the dialog's parent and would otherwise keep it until the window itself is
  // destroyed.
  delete dialog;
}
