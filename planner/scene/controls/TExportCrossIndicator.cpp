/*
 * Plans a stack of parallel slices along a source view's normal, previews it in the other 2D views
 * and renders its slices one after another into a report store. ComputeStack derives start, end
 * and length from the source view's current origin and normal, and both the drawing and the export
 * recompute them before use, so moving the source view moves the stack. Preview and export share
 * the same count formula and the same offsets, i times the spacing from the start, which keeps the
 * drawn lines and the exported images in step.
 */
#include "TExportCrossIndicator.h"

#include "Geometry2D.h"
#include "PlaneFunctions.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TBitmap.h"
#include "TImageType.h"
#include "TMPRProvider.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "UiHelpers.h"
#include "VectorFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Each exported image comes from one presenter of this many pixels square.
constexpr int kImagePixels = 100;
// Half the length of an image line before it is stretched across the view, model units.
constexpr double kLineHalfLength = 100.0;

// NaN fails the comparison and infinity the second test, so callers may divide by an accepted
// spacing.
bool Usable(double spacing) { return spacing > 0 && std::isfinite(spacing); }

}  // namespace

TExportCrossIndicator::TExportCrossIndicator() { TExportCrossIndicator::Reset(); }

TExportCrossIndicator::~TExportCrossIndicator() = default;

// The base reset runs first so that the values set here stand. Spacing, percentage and the
// whole-volume flag keep their last values.
void TExportCrossIndicator::Reset() {
  TControl3D::Reset();
  type = _EXPORT_CROSS_SECTION_INDICATOR;
  name = "ExportCrossSectionIndicator";
  sourceView = nullptr;
  enabled = 0;
  color = QColor(0, 0, 255);
}

void TExportCrossIndicator::SetSourceView(TWidget2D* view) { sourceView = view; }

void TExportCrossIndicator::SetStackParameters(double spacingValue, double percent, int whole) {
  spacing = spacingValue;
  // std::clamp would let NaN through, so a percentage that is not finite becomes 100 first; 150
  // also ends as 100.
  rangePercent = std::clamp(std::isfinite(percent) ? percent : 100.0, 0.0, 100.0);
  wholeVolume = whole != 0 ? 1 : 0;
}

// The flag changes before the redraw is requested, so the redraw already sees the new state.
void TExportCrossIndicator::ShowStack(bool on) {
  SetEnabled(on ? 1 : 0);
  PlannerServices().Draw(nullptr);
}

bool TExportCrossIndicator::SaveOverviewImage(CXml* store, const QString& imagePrefix, const QString& reportPrefix) {
  TWidget2D* source = sourceView;
  if (!store || !source || !source->GetPresenter()) return false;
  return PlannerServices().SaveReportImage(source->GetPresenter(), store, imagePrefix, reportPrefix);
}

QString TExportCrossIndicator::DepthLabel(double millimetres) {
  return QString("%1 mm").arg(millimetres, 6, 'f', 1);
}

// The results are zeroed before any test, so a failure leaves length 0. GetImageCount relies on
// this, as it ignores the return value.
bool TExportCrossIndicator::ComputeStack(TWidget2D* source) {
  stackLength = 0;
  for (int k = 0; k < 3; ++k) stackStart[k] = stackEnd[k] = 0;
  if (!source || !xRawDataGlobal) return false;
  double normal[3], origin[3], extent[3];
  source->GetNormal(normal);
  source->GetOrigin(origin);
  xRawDataGlobal->GetModelExtent(extent);
  // The whole-volume flag overrides the percentage.
  const double share = wholeVolume != 0 ? 1.0 : rangePercent / 100.0;
  double nearEnd[3], farEnd[3];
  ProjectBoxOnLine(normal, origin, extent, nearEnd, farEnd);
  double d[3];
  PointSub(farEnd, nearEnd, d);
  const double depth = Norm(d);
  // Written as a negated comparison so that a NaN depth is rejected too, before the division
  // below.
  if (!(depth > 1e-9) || !std::isfinite(depth)) return false;
  PointScale(d, 1.0 / depth, d);
  // With a depth of 200 and a share of 50 percent the length is 100, and the ends lie 50 to either
  // side of the origin.
  stackLength = depth * share;
  // Centred on the source view's slice: half of it may lie outside the volume.
  for (int k = 0; k < 3; ++k) {
    stackEnd[k] = origin[k] + d[k] * stackLength / 2;
    stackStart[k] = origin[k] - d[k] * stackLength / 2;
  }
  return true;
}

int TExportCrossIndicator::GetImageCount() {
  ComputeStack(sourceView);
  if (!Usable(spacing) || !(stackLength > 0)) return 0;
  // Rounding up keeps a last, shorter step: length 100 at spacing 30 gives 4 images, at 0, 30, 60
  // and 90.
  return static_cast<int>(std::ceil(stackLength / spacing));
}

void TExportCrossIndicator::Draw(TWidget2D* view, TPresenterWindow*) {
  if (enabled && view && sourceView) DrawStack(sourceView, view);
}

void TExportCrossIndicator::DrawStack(TWidget2D* source, TWidget2D* view) {
  if (view == source || view->GetImageType() == IMAGE_3D || !view->HasImage()) return;
  if (!ComputeStack(source)) return;
  view->DrawLine(stackStart, stackEnd, QColor(255, 0, 0), 1);
  // A spacing of 0 or less would never end the loop below: the stack is empty then.
  if (!Usable(spacing)) return;

  double sourceNormal[3], viewNormal[3], across[3];
  source->GetNormal(sourceNormal);
  view->GetNormal(viewNormal);
  // The direction lying in both the slice plane and the view plane, which is how a slice appears
  // in this view.
  CrossNormalized(sourceNormal, viewNormal, across);
  // Must match GetImageCount, or the preview would show a different number of slices than the
  // export writes. A share of 0 percent gives 0, so neither lines nor labels follow.
  const int count = static_cast<int>(std::ceil(stackLength / spacing));
  const double width = view->width();
  double first[2] = {0, 0}, last[2] = {0, 0};
  for (int i = 0; i < count; ++i) {
    const double s = i * spacing;
    double p[3], a[3], b[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = stackStart[k] + s * sourceNormal[k];
      a[k] = p[k] + kLineHalfLength * across[k];
      b[k] = p[k] - kLineHalfLength * across[k];
    }
    double sa[2], sb[2], sp[2];
    view->WorldToScreen(a, sa);
    view->WorldToScreen(b, sb);
    view->WorldToScreen(p, sp);
    ResizeSegment2D(sa, sb, 2 * width, 0);
    view->DrawScreenLine(sa[0], sa[1], sb[0], sb[1], color, 1);
    // The axis points of the first and last slice anchor the two labels; with a single slice both
    // are the same point.
    if (i == 0) std::copy(sp, sp + 2, first);
    if (i == count - 1) std::copy(sp, sp + 2, last);
  }
  TBitmap* bitmap = view->GetBitmap();
  if (count < 1 || !bitmap) return;
  const int lift = bitmap->Painter().font().pointSize() / 2;
  const double lengthMm = xRawDataGlobal->GetMinSpacing() * stackLength;
  // The first image lies at 0 mm; the end label gives the stack's length.
  bitmap->DrawShadowText(DepthLabel(0.0), static_cast<int>(first[0]) - lift, static_cast<int>(first[1]) - lift,
                         Qt::white);
  bitmap->DrawShadowText(DepthLabel(lengthMm), static_cast<int>(last[0]) - lift, static_cast<int>(last[1]) - lift,
                         Qt::white);
}

int TExportCrossIndicator::ExportStack(CXml* store, const QString& imagePrefix, const QString& reportPrefix,
                                       QProgressBar* progressBar, int step) {
  TWidget2D* source = sourceView;
  if (!store || !source || !xRawDataGlobal) return 0;
  // This call also refreshes stackStart, which the loop below steps from.
  const int count = GetImageCount();
  if (count < 1) return 0;

  // One off-screen presenter serves all images; only its provider's frame moves from slice to
  // slice.
  auto presenter = std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, CROSS_SECTION));
  presenter->Resize(kImagePixels, kImagePixels);
  presenter->Render();
  T2DProvider* provider = presenter->GetProvider();
  provider->SetImageType(CROSS_SECTION);

  double normal[3], yAxis[3], xAxis[3];
  source->GetNormal(normal);
  source->GetYAxis(yAxis);
  source->GetXAxis(xAxis);
  TPlannerServices& services = PlannerServices();
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const double s = i * spacing;
    double p[3];
    for (int k = 0; k < 3; ++k) p[k] = stackStart[k] + s * normal[k];
    provider->SetFrame(p, normal, yAxis, xAxis);
    provider->SetProvider();
    presenter->UpdateProvider();
    presenter->Render();
    // The whole slice fits into the 100 x 100 picture.
    const double zoom = std::max(double(provider->GetWidth()) / kImagePixels,
                                 double(provider->GetHeight()) / kImagePixels);
    if (zoom > 0 && std::isfinite(zoom)) presenter->SetZoom(zoom);
    presenter->Render();
    provider->SetOrigin(p);
    presenter->CenterOnPoint(1);
    provider->SetDistanceFromStart(xRawDataGlobal->ModelToMm(s));
    // A failed save is left out of the returned count but does not stop the loop, and the progress
    // bar advances either way.
    if (services.SaveReportImage(presenter.get(), store, imagePrefix, reportPrefix)) ++written;
    UpdateProgressBar(progressBar, step);
  }
  return written;
}
