/*
 * Passes the surface panel's requests on to the main window. Generation turns the quality index
 * into sampling steps and a stored quality value, has the window build the surface, then colours
 * it and refreshes the views. Export works on the surface the window currently holds, so one must
 * have been generated first.
 */
#include "TMainFormSurfaceHost.h"

#include "TfrmMainForm.h"

#include "MessageBoxes.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TRawData.h"

#include <algorithm>

TMainFormSurfaceHost::TMainFormSurfaceHost(TfrmMainForm* window) : QObject(window), window_(window) {}

void TMainFormSurfaceHost::SetThresholdHighlight(int low, int high) { window_->SetThresholdHighlight(low, high); }

// Without a volume both limits are 0, an empty range.
int TMainFormSurfaceHost::VolumeScalarMin() const {
  const TRawData* volume = window_->RawData();
  return volume ? volume->GetScalarLow() : 0;
}

int TMainFormSurfaceHost::VolumeScalarMax() const {
  const TRawData* volume = window_->RawData();
  return volume ? volume->GetScalarHigh() : 0;
}

void TMainFormSurfaceHost::QualitySampling(int qualityIndex, int reduction[3]) {
  static constexpr int kSteps[4][3] = {{1, 1, 1}, {2, 2, 1}, {2, 2, 2}, {3, 3, 3}};
  const int index = std::clamp(qualityIndex, 0, 3);
  // Out-of-range indices take the nearest row: -2 gives steps 1, 1, 1 and 7 gives 3, 3, 3.
  std::copy(kSteps[index], kSteps[index] + 3, reduction);
}

bool TMainFormSurfaceHost::GenerateThresholdSurface(int threshold, int qualityIndex, const QColor& colour) {
  int reduction[3];
  QualitySampling(qualityIndex, reduction);
  // The other surface page's quality scale (3 high, 2 middle, 1 low) is what the generation stores.
  const int stored = qualityIndex <= 0 ? 3 : qualityIndex == 1 ? 2 : 1;
  // Indices 0, 1, 2 and 3 store 3, 2, 1 and 1, so the last two differ only in their sampling
  // steps.
  TImplant* surface = window_->GenerateSurfaceSampled(threshold, reduction, stored, TfrmMainForm::tr("Surface"));
  if (!surface) return false;
  surface->SetColor(colour);
  // Refreshed after the colour is set, so the views draw the surface in it.
  window_->RefreshVisibleWindows();
  return true;
}

bool TMainFormSurfaceHost::ExportGeneratedSurface(const QString& path) {
  TImplant* surface = window_->GetGeneratedSurfaceObject();
  TItem3DCollection* items = window_->GetItem3DCollection();
  TImplantVTK* mesh = surface ? surface->GetImplantMesh() : nullptr;
  if (!mesh || !items) {
    ShowInformationMessage(TfrmMainForm::tr("No surface has been generated yet."), window_);
    return false;
  }
  // The export reports its own failures.
  return items->ExportToTempFile(mesh, mesh->GetActor(), nullptr, path, QStringLiteral("stl"), QString());
}

QWidget* TMainFormSurfaceHost::DialogParent() const { return window_; }
