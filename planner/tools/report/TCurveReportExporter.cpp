/*
 * Carries out each step of the report export on the current panoramic curve, the planner's
 * services and the global report data. Curve, store and key prefixes are looked up again in every
 * step, so no pointer is held between calls. A picture step that lacks its curve or store does
 * nothing and reports nothing. Slices are drawn by a temporary presenter, whereas slabs are drawn
 * in the curve's own view, whose filter is changed for the picture and then put back.
 */
#include "TCurveReportExporter.h"

#include "CXml.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TFilterMode.h"
#include "TItem3DCollection.h"
#include "TMPRProvider.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TReportData.h"
#include "TWidget2D.h"

#include <algorithm>
#include <memory>

TCPRCurve* TCurveReportExporter::Curve() {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  return items ? items->GetCurrentCPR() : nullptr;
}

// A store that is not null also proves that tReportData exists; the export methods rely on this
// when they read imagePrefix after checking the store alone.
CXml* TCurveReportExporter::Store() { return tReportData ? &tReportData->store : nullptr; }

QString TCurveReportExporter::ObjectsPrefix() const { return tReportData ? tReportData->objectPrefix : QString(); }

// Without a volume, or with a minimum spacing that is not positive, the millimetre value is
// returned unchanged.
double TCurveReportExporter::MmToModel(double mm) const {
  return xRawDataGlobal && xRawDataGlobal->GetMinSpacing() > 0 ? xRawDataGlobal->MmToModel(mm) : mm;
}

void TCurveReportExporter::SetExportObjects(bool on) {
  if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) items->SetExportObjects(on);
}

void TCurveReportExporter::OpenReportTab(const QString& tabType) { TReportData::AddReportTab(tReportData, tabType); }

void TCurveReportExporter::ExportCurveOwnerView() {
  if (TCPRCurve* curve = Curve(); curve && Store())
    curve->SaveOwnerViewImage(Store(), tReportData->imagePrefix, ObjectsPrefix());
}

void TCurveReportExporter::ExportMPRImage(int imageType) {
  CXml* store = Store();
  if (!store || !xRawDataGlobal) return;
  // A presenter of its own on the volume: the layout of the panoramic view may hide the pane of
  // the slice, and a hidden pane draws nothing.  It shows the slice the pane is on, hidden or
  // not, with its window; without a pane the slice through the volume's centre.
  auto presenter = std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, imageType));
  T2DProvider* provider = presenter->GetProvider();
  TPresenterWindow* pane = PlannerServices().GetPresenterWindow(imageType, 1);
  TWidget2D* view = pane ? pane->GetWidget2D() : nullptr;
  if (T2DProvider* shown = view ? view->GetProvider() : nullptr) {
    // Origin, normal and both axes are copied together so that the picture has the pane's position
    // and orientation. This comes before the provider is asked for its width and height.
    provider->SetFrame(shown->GetOrigin(), shown->GetFrameNormal(), shown->GetFrameYAxis(), shown->GetFrameXAxis());
    provider->SetWindow(shown->GetWindowWidth(), shown->GetWindowLevel());
  }
  provider->SetProvider();
  // The picture keeps at least one pixel each way, even when the provider reports a size of 0.
  presenter->Resize(std::max(1, provider->GetWidth()), std::max(1, provider->GetHeight()));
  presenter->UpdateProvider();
  presenter->Render();
  // The slice alone: no objects.
  PlannerServices().SaveReportImage(presenter.get(), store, tReportData->imagePrefix, QString());
}

void TCurveReportExporter::ExportPanoramicWithCurve() {
  if (TCPRCurve* curve = Curve(); curve && Store())
    curve->SavePanoramicImage(Store(), tReportData->imagePrefix, ObjectsPrefix());
}

// A missing curve counts as a refused move, so the caller gets false in both cases.
bool TCurveReportExporter::ShiftCurve(double modelUnits) {
  TCPRCurve* curve = Curve();
  return curve && curve->ShiftOffset(modelUnits) != 0;
}

void TCurveReportExporter::ResetCurveOffset() {
  if (TCPRCurve* curve = Curve()) curve->ResetOffset();
}

void TCurveReportExporter::ExportSlab(int mode, double thickness) {
  TCPRCurve* curve = Curve();
  CXml* store = Store();
  TWidget2D* view = curve ? curve->GetOwnView() : nullptr;
  T2DProvider* provider = view ? view->GetProvider() : nullptr;
  if (!store || !provider) return;
  // Filter and thickness are remembered before the change, since this is the curve's own view and
  // not a copy.
  const int oldMode = provider->GetFilterMode();
  const double oldThickness = provider->GetThickness();
  // Mode 1 selects the MIP; any other value selects the raysum.
  view->SetFilterMode(mode == 1 ? FILTER_MIP : FILTER_RAY, thickness);
  view->Render();
  const QString images = tReportData->imagePrefix;
  const QString objects = ObjectsPrefix();
  // The borders refer to the picture by its index, so they are added only once it has been saved.
  if (curve->SavePanoramicImage(store, images, objects)) {
    int image = 0;
    store->GetIntData(images + "IMAGE_COUNT", image);
    // The index of the picture just saved is one less than the count: with IMAGE_COUNT at 5 the
    // borders belong to image 4.
    --image;
    // The thickness is read back from the provider, so the borders follow the value it really uses
    // and not the one requested.
    const double t = provider->IsSlabFilter() ? provider->GetThickness() : 1.0;
    const TCurveSource& source = curve->GetInputCurve();
    // Read after the picture is saved, because that call gets the same objects prefix and its
    // objects must not be overwritten. With a count of 3 the borders become OBJECT_3 and OBJECT_4,
    // and the count ends at 5.
    int count = 0;
    store->GetIntData(objects + "OBJECTS_COUNT", count);
    // The slab's two borders, half its thickness to either side of the curve.
    for (int side = 0; side < 2; ++side) {
      const QString p = objects + QStringLiteral("OBJECT_%1::").arg(count + side);
      store->SetIntData(p + "OBJECTS_TYPE", 20);
      store->SetStringData(p + "OBJECTS_NAME", QStringLiteral("MIP Curve"));
      store->SetIntData(p + "OBJECT_OWNER_INDEX", image);
      store->SetIntData(p + "SPLINE_POINT_COUNT", source.GetSampleCount());
      // The first border lies along the sample's normal, the second against it: a thickness of 8
      // puts them at +4 and -4.
      const double sign = side == 0 ? 0.5 : -0.5;
      for (int j = 0; j < source.GetSampleCount(); ++j) {
        double point[3], normal[3];
        if (!source.GetSampleFrame(point, normal, nullptr, nullptr, j)) continue;
        const double border[3] = {point[0] + sign * t * normal[0], point[1] + sign * t * normal[1],
                                  point[2] + sign * t * normal[2]};
        store->SetDoubleArrayData(p + QStringLiteral("SPLINE_POINT%1").arg(j), border, 3);
      }
    }
    store->SetIntData(objects + "OBJECTS_COUNT", count + 2);
  }
  // Outside the condition above, so the view gets its old filter back even when the picture could
  // not be saved.
  view->SetFilterMode(oldMode, oldThickness);
  view->Render();
}

void TCurveReportExporter::ExportCrossSections(double start, double end, double step, double imageSizeMm,
                                               QProgressBar* progress, int progressStep) {
  TCPRCurve* curve = Curve();
  // Written as a negated comparison so that a NaN limit is turned away too, along with an empty or
  // reversed range.
  if (!curve || !Store() || !(end > start)) return;
  const double fieldOfView[2] = {imageSizeMm, imageSizeMm};
  curve->ExportCrossSectionImages(Store(), tReportData->imagePrefix, ObjectsPrefix(), start, end, step,
                                  fieldOfView, progress, progressStep);
}
