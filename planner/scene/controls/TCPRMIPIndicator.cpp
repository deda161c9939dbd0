/*
 * Shows the panoramic slab as two dashed curves in the axial views and lets the user drag its
 * thickness there. ComputeFaces turns the resampled curve and the current thickness into the two
 * faces, which drawing and hit test share. FindPoint stores the grabbed sample in activePoint;
 * MousePress, MouseMove and MouseUp then carry one drag through interactionMode. The panoramic
 * view is looked up again for drawing, hit test and drag, since panes can change in between.
 */
#include "TCPRMIPIndicator.h"

#include "MeasurementFormat.h"
#include "TBitmap.h"
#include "TCPRCurve.h"
#include "TCPRProvider.h"
#include "TFilterMode.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TMIPIndicator.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// The faces are drawn dashed: four segments drawn, four left out.
constexpr int kDashPeriod = 8;

bool IsAxial(const TWidget2D* view) { return view && view->GetImageType() == AXIAL; }

}  // namespace

// The qualified call names this class's own Reset, since virtual dispatch in a constructor does
// not reach a further derived class.
TCPRMIPIndicator::TCPRMIPIndicator() { TCPRMIPIndicator::Reset(); }

TCPRMIPIndicator::~TCPRMIPIndicator() = default;

void TCPRMIPIndicator::Reset() {
  TControl3D::Reset();
  type = _CPR_MIP_INDICATOR;
  name = "CPRMIPIndicator";
  color = QColor(Qt::blue);
  panoramicView = nullptr;
  plusFace.clear();
  minusFace.clear();
  sampleCount = 0;
}

void TCPRMIPIndicator::ConnectToViews() {
  TControl3D::ConnectToViews();
  TPlannerServices& services = PlannerServices();
  if (services.HasLayoutManager()) AddView(services.GetPresenterWindow(CPR, 0));
}

TCPRProvider* TCPRMIPIndicator::Reslicer() const {
  return panoramicView ? dynamic_cast<TCPRProvider*>(panoramicView->GetProvider()) : nullptr;
}

// Stops at the first panoramic pane, even when its central widget is no 2D view. With no such pane
// registered it returns false and leaves panoramicView as it was, so callers must go by the result
// and not by the pointer.
bool TCPRMIPIndicator::FindPanoramicView() {
  for (TPresenterWindow* pane : GetViews()) {
    if (pane->GetImageType() != CPR) continue;
    panoramicView = qobject_cast<TWidget2D*>(pane->GetCentralWidget());
    return panoramicView != nullptr;
  }
  return false;
}

QString TCPRMIPIndicator::ThicknessLabel(double thicknessMm) {
  return tr("Thickness") + " = " + FormatMillimetres(thicknessMm, 0);
}

void TCPRMIPIndicator::ComputeFaces(TWidget2D* panoramic) {
  // Cleared first, so a view without a provider or curve leaves no old faces to draw or hit.
  sampleCount = 0;
  const auto* provider = panoramic ? dynamic_cast<TCPRProvider*>(panoramic->GetProvider()) : nullptr;
  const TCurveSource* samples = provider ? provider->GetResampledCurve() : nullptr;
  if (!samples) return;
  const int n = samples->GetSampleCount();
  // As many entries as the panorama has samples: a long curve must not run past the buffers.
  if (static_cast<int>(plusFace.size()) < n) {
    // The buffers grow but do not shrink here. After a shorter curve their tail still holds old
    // points, so sampleCount and not size() tells how many entries count.
    plusFace.resize(static_cast<size_t>(n));
    minusFace.resize(static_cast<size_t>(n));
  }
  const double half = TMIPIndicator::GetSlabThickness(panoramic) / 2;
  const auto* points = samples->GetSamplePoints();
  const auto* across = samples->GetNormals();
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      // Each face lies half the thickness from the curve: with a thickness of 10 and a normal of
      // (0, 1, 0), the sample (3, 20, 0) gives (3, 25, 0) and (3, 15, 0).
      plusFace[static_cast<size_t>(i)][static_cast<size_t>(k)] = points[i][k] + across[i][k] * half;
      minusFace[static_cast<size_t>(i)][static_cast<size_t>(k)] = points[i][k] - across[i][k] * half;
    }
  }
  sampleCount = n;
}

void TCPRMIPIndicator::DrawPanoramicSlab(TWidget2D* panoramic, TWidget2D* view) {
  if (!panoramic || !view || panoramic->GetImageType() != CPR || panoramic->GetFilterMode() == FILTER_MPR) return;
  const QColor frame = panoramic->GetFrameColour();
  ComputeFaces(panoramic);
  // A segment runs from j to j + 1. DashedSegments keeps j + 1 below the count, so the last read
  // stays inside the valid entries.
  for (int j : DashedSegments(sampleCount)) {
    const auto at = [](const std::vector<std::array<double, 3>>& face, int i) {
      return face[static_cast<size_t>(i)].data();
    };
    view->DrawLine(at(plusFace, j), at(plusFace, j + 1), frame, 1);
    view->DrawLine(at(minusFace, j), at(minusFace, j + 1), frame, 1);
  }
}

// For 13 samples the starts are 0 to 3 and 8 to 11, the last segment ending at sample 12. With 12
// samples the second dash no longer fits and is left out whole.
std::vector<int> TCPRMIPIndicator::DashedSegments(int n) {
  std::vector<int> starts;
  // A dash starts at sample k - 2 and takes the segments up to sample k + 2.
  for (int k = 2; k - 2 < n - 4; k += kDashPeriod)
    for (int j = k - 2; j < k + 2; ++j) starts.push_back(j);
  return starts;
}

void TCPRMIPIndicator::Draw(TWidget2D* widget, TPresenterWindow*) { DrawSender(widget); }

void TCPRMIPIndicator::DrawSender(TWidget2D* view) {
  if (!enabled || !IsAxial(view) || !FindPanoramicView()) return;
  DrawPanoramicSlab(panoramicView, view);
  const int j = activePoint;
  // The grabbed index comes from an earlier hit test, and the curve may have fewer samples by now,
  // hence the check against the present count.
  if (interactionMode != kDragThickness || j < 0 || j >= sampleCount) return;
  const QColor frame = panoramicView->GetFrameColour();
  view->DrawLine(plusFace[static_cast<size_t>(j)].data(), minusFace[static_cast<size_t>(j)].data(), frame, 1);
  double at[2];
  view->WorldToScreen(plusFace[static_cast<size_t>(j)].data(), at);
  const double mm = ModelLengthToMm(TMIPIndicator::GetSlabThickness(panoramicView));
  if (TBitmap* bitmap = view->GetBitmap())
    bitmap->DrawShadowText(ThicknessLabel(mm), static_cast<int>(at[0]), static_cast<int>(at[1]), Qt::white);
}

int TCPRMIPIndicator::FindPoint(const double pos[2], TWidget2D* widget) {
  // The collection asks with the press position before any move reached this control.
  const double* at = pos ? pos : mousePosition;
  if (!enabled || !widget || widget->GetImageType() == IMAGE_3D || !FindPanoramicView()) return kNoHit;
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  if (!curve || !curve->IsEnabled()) return kNoHit;
  // Recomputed here because a hit test can come before any drawing, or after the curve or
  // thickness has changed.
  ComputeFaces(panoramicView);
  if (sampleCount < 2) return kNoHit;
  const auto asList = [](const std::vector<std::array<double, 3>>& face) {
    return reinterpret_cast<const double(*)[3]>(face.data());
  };
  // The minus face is searched when the plus face has no hit. Both faces share the sample index,
  // so activePoint need not say which face was grabbed. A miss stores the negative result and so
  // clears the old grab.
  int j = FindListPoint(at, widget, asList(plusFace), sampleCount, 0);
  if (j < 0) j = FindListPoint(at, widget, asList(minusFace), sampleCount, 0);
  activePoint = j;
  return j >= 0 ? 1 : kNoHit;
}

int TCPRMIPIndicator::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !IsAxial(widget)) return 0;
  dragStart[0] = mousePosition[0] = std::round(event->localPos().x());
  dragStart[1] = mousePosition[1] = std::round(event->localPos().y());
  if (FindPoint(mousePosition, widget) < 0) return 0;
  // Low resolution lasts for the drag; MouseUp ends it, so the two calls must stay paired.
  SetLowResolution(1);
  interactionMode = kDragThickness;
  return 1;
}

int TCPRMIPIndicator::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event || !enabled || !IsAxial(widget)) return 0;
  mousePosition[0] = std::round(event->localPos().x());
  mousePosition[1] = std::round(event->localPos().y());
  if (interactionMode == kDragThickness) {
    FindPanoramicView();
    const TCPRProvider* provider = Reslicer();
    const TCurveSource* samples = provider ? provider->GetResampledCurve() : nullptr;
    const int j = activePoint;
    if (samples && j >= 0 && j < samples->GetSampleCount()) {
      double point[3], d[3];
      widget->ScreenToWorld(mousePosition[0], mousePosition[1], point);
      for (int k = 0; k < 3; ++k) d[k] = point[k] - samples->GetSamplePoints()[j][k];
      // Measures the offset from the sample along the normal alone; movement along the curve does
      // not count. With the sample at (10, 20, 0), the normal (0, 1, 0) and the mouse at (14, 26,
      // 0) the offset is 6 and the thickness 12. The absolute value makes either face work alike.
      const double thickness = 2 * std::abs(Dot(samples->GetNormals()[j].data(), d));
      // With the mouse exactly on the curve the result is 0 and the previous thickness stays.
      // Having samples implies that panoramicView is set, since the provider was reached through
      // it.
      if (thickness > 0 && std::isfinite(thickness)) panoramicView->SetThickness(thickness);
    }
    widget->Draw(0);
    return 1;
  }
  // Without a drag this is a hover: a face under the mouse gets a resize cursor along its normal,
  // and FindPoint has already moved activePoint to that sample.
  if (FindPoint(mousePosition, widget) < 0) return 0;
  const TCPRProvider* provider = Reslicer();
  const TCurveSource* samples = provider ? provider->GetResampledCurve() : nullptr;
  if (samples && activePoint >= 0 && activePoint < samples->GetSampleCount())
    SetResizeCursor(widget, samples->GetNormals()[activePoint].data());
  return 1;
}

// Does not ask whether the control is enabled, so a drag still ends properly when the control was
// switched off meanwhile.
int TCPRMIPIndicator::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (!IsAxial(widget) || interactionMode != kDragThickness) return 0;
  interactionMode = kModeIdle;
  widget->unsetCursor();
  SetLowResolution(0);
  if (panoramicView) {
    // The panorama is set up and rendered again after low resolution was switched off, so the
    // order of these steps matters for the final picture.
    if (T2DProvider* provider = panoramicView->GetProvider()) provider->SetProvider();
    if (TPresenter2D* presenter = panoramicView->GetPresenter()) presenter->Render();
  }
  UpdateViewWidgets();
  return 1;
}
