// What the wizard steps make or change besides the layout: the volume cropped to the clipping box
// (trimming and the volume step), the implants at certified guide markers and the traced nerve
// path as a panoramic curve.
#include "TLayoutManager.h"

#include "TCPRCurve.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TImplant.h"
#include "TImplantToolBox.h"
#include "TImplantToolbar.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"

#include <algorithm>
#include <cmath>

namespace {

// The implant a guide marker carries: 11 mm placed, 4 mm wide, set back from the marker by half
// the implant, half the marker and the sleeve's seat.
constexpr double kMarkerImplantLengthMm = 11.0;
constexpr double kMarkerImplantDiameterMm = 4.0;
constexpr double kMarkerSeatMm = 2.74;

void SwitchToDentalFrame(TControl3DCollection* controls) {
  if (!controls) return;
  if (TControl3D* cross = controls->GetControl(_CURSOR_CROSS)) cross->SetEnabled(0);
  if (TControl3D* frame = controls->GetControl(_DENTAL_CONTROL)) frame->SetEnabled(1);
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void TLayoutManager::CropVolumeToClippingBox() {
  if (!frmmainform) return;
  TRenderWindow* view = GetRenderWindow(true);
  TRawData* volume = frmmainform->RawData();
  if (view && volume && view->IsClippingBoxEnabled()) {
    double min[3], max[3];
    view->GetClippingBox(min, max);
    const int* dims = volume->GetDims();
    const double* spacing = volume->GetSpacing();
    const double minSpacing = volume->GetMinSpacing();
    int lower[3], upper[3];
    for (int a = 0; a < 3; ++a) {
      // Model units are multiples of the finest spacing; the corners' voxels, truncated.
      const double scale = spacing[a] / minSpacing;
      lower[a] = std::clamp(static_cast<int>(std::min(min[a], max[a]) / scale), 0, dims[a]);
      upper[a] = std::clamp(static_cast<int>(std::max(min[a], max[a]) / scale) + 1, 0, dims[a]);
    }
    if (volume->TrimToBox(lower, upper) == 1) {
      GlobalLog(QStringLiteral("CropVolumeToClippingBox: %1 %2 %3 - %4 %5 %6")
                    .arg(lower[0]).arg(lower[1]).arg(lower[2]).arg(upper[0]).arg(upper[1]).arg(upper[2]));
      frmmainform->RefreshEditedVolume(1);
    }
  }
  if (view) view->ResetClippingBox();
  for (TPresenterWindow* window : presenterWindows)
    if (window && window->isVisible() && WindowImageType(window) != 3) window->RefreshViews();
  Draw();
}

void TLayoutManager::CreateImplantsFromMarkers() {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  TRawData* volume = frmmainform ? frmmainform->RawData() : nullptr;
  if (!items || !volume || !sorbelixMarkers) return;
  // The dental arch: in step 21 the dental curve, otherwise the current curve.
  TCPRCurve* arch = currentLayoutType == _WIZARD_SORBELIX_PINS
                        ? dynamic_cast<TCPRCurve*>(items->FindItemOfKind(_CPR_CURVE, _DENTAL_CPR_CURVE))
                        : items->GetCurrentCPR();
  double archMiddle[3] = {0, 0, 0};
  bool haveArch = false;
  if (arch && arch->GetPointCount() >= 3) {
    const double* first = arch->GetPointData(0);
    const double* last = arch->GetPointData(arch->GetPointCount() - 1);
    if (first && last) {
      for (int a = 0; a < 3; ++a) archMiddle[a] = (first[a] + last[a]) / 2.0;
      haveArch = true;
    }
  }
  TImplant* lastImplant = nullptr;
  for (TObject3D* object : *sorbelixMarkers) {
    auto* marker = dynamic_cast<TImplant*>(object);
    if (!marker || marker->IsDeleted()) continue;
    double origin[3], axis[3], second[3], third[3];
    marker->GetOrigin(origin);
    marker->GetDirections(axis, second, third);
    if (haveArch) {
      const double toArch[3] = {archMiddle[0] - origin[0], archMiddle[1] - origin[1], archMiddle[2] - origin[2]};
      const double side = Dot(second, toArch);
      if ((side > 0) - (side < 0) != -1) {
        // The marker faces the arch: its frame turns about the axis.
        for (double& c : third) c = -c;
        marker->SetImplantOrientation(origin, axis, second);
        marker->GetOrigin(origin);
        marker->GetDirections(axis, second, third);
      }
    }
    const double markerLength = marker->GetImplantLength();
    auto* implant = dynamic_cast<TImplant*>(items->AddObject(_IMPLANT, _IMPLANT));
    if (!implant) continue;
    implant->SetName(QString::number(sorbelixImplants.size() + 1));
    implant->SetImplantOrientation(origin, axis, second, volume->MmToModel(kMarkerImplantLengthMm));
    double unit[3] = {axis[0], axis[1], axis[2]};
    if (const double n = std::sqrt(Dot(unit, unit)); n > 0)
      for (double& c : unit) c /= n;
    implant->ShiftAlong(unit, kMarkerImplantLengthMm / 2.0 + markerLength / 2.0 + kMarkerSeatMm, 1);
    implant->SetGenericDiameter(kMarkerImplantDiameterMm);
    implant->SetEnabled(0);
    implant->UpdateDirections();
    sorbelixImplants.append(implant);
    sorbelixPins.append(nullptr);
    sorbelixPieces.append(nullptr);
    sorbelixSlopeParts.append(nullptr);
    sorbelixSleeves.append(nullptr);
    sorbelixLinkedMarkers.append(marker);
    lastImplant = implant;
  }
  if (lastImplant) items->SelectItem(lastImplant, 1);
  if (frmmainform->implantToolBox) frmmainform->implantToolBox->Toolbar()->setImplantPageSlot();
  // The navigation panel steps the last one and builds its parts.
  if (lastImplant) frmmainform->ShowGuideMarkerPanel(lastImplant);
  Draw();
}

void TLayoutManager::StartVClayoutFromPoints(const int* x, const int* y, const int* z, int count) {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (!items) return;
  SwitchToDentalFrame(frmmainform->GetControl3DCollection());
  SetLayoutType(_LAYOUT_CUSTOM_CPR, false);
  TCPRCurve* curve = items->CreateCPRCurve(QStringLiteral("PathTracker"));
  if (!curve) return;
  // An empty path still gives the (empty) curve, so the layout has something to show.
  if (count <= 0 || !x || !y || !z) {
    curve->FinishDrawing();
  } else {
    curve->SetPointsFromVoxels(x, y, z, count);
  }
  items->SetCurrentCPR(curve);
  Draw();
}
