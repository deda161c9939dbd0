// TImplant: the pictures of the report record (the panoramic cross sections, the tangent views,
// the 3D view of the implant's region), the view object record with the section outlines, and
// the implant's own 3D picture with its cache.

#include "TImplant.h"
#include "ImplantCriticalBox.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "MessageSink.h"
#include "PlaneFunctions.h"
#include "PlannerGlobals.h"
#include "ReportRecord.h"
#include "T2DProvider.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPanoramicSink.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TRawData.h"
#include "TRenderCapture.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"
#include "ViewportShape.h"

#include <QImage>
#include <QMessageBox>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <memory>

namespace {

// Draws the pictures of the report record and stores them, with the section outlines, under keys
// that begin with the caller's prefix. The plane pictures go through an off-screen ReportView,
// which must pass Usable() before Shoot() is called. The panoramic sections are placed along the
// current curve, while the pin's view needs only the pin's own axis. The implant's own picture is
// rendered in a separate window and cached, and the report capture flag decides whether that cache
// may answer.
constexpr double kDefaultCrossSectionSizeMm = 40;

// A setting that is zero, negative or not finite falls back to the default, so the field of view
// is always a positive length.
double CrossSectionSizeMm() {
  const double mm = ReadSettingDouble("General", "CrossSectionSize", kDefaultCrossSectionSizeMm);
  return std::isfinite(mm) && mm > 0 ? mm : kDefaultCrossSectionSizeMm;
}

// A picture size from the report settings: whole pixels, at least one.
int Pixels(double value) {
  // The tests come before the cast, which is undefined for NaN or for values too large for an int.
  // 640.7 becomes 640, 0.5 becomes 1 and 50000 becomes 10000.
  return std::isfinite(value) && value >= 1 ? static_cast<int>(std::min(value, 10000.0)) : 1;
}

// An off-screen plane view of the main volume for the report pictures.
class ReportView {
 public:
  ReportView(int width, int height) : view(std::make_unique<TWidget2D>(nullptr)) {
    // The widget has no parent, so this attribute is what keeps it from appearing as a window of
    // its own.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->SetGeometry(0, 0, width, height);
    view->SetImageType(CROSS_SECTION);
  }

  // Whether the view can render: presenter, volume, provider and picture; the failure is
  // reported under the name the cross-section loop has always used.
  bool Usable() const {
    // The chain is tested in order and only the first missing link is named. Each call that fails
    // shows the message again.
    const char* missing = nullptr;
    if (!view->GetPresenter()) {
      missing = "Sender->tPresenter2D is NULL in SetImplantReportDims";
    } else if (!xRawDataGlobal) {
      missing = "aRawData[RAW_DATA_MAIN] is NULL in SetImplantReportDims";
    } else if (!view->GetProvider()) {
      missing = "Sender->tPresenter2D->tProvider2D is NULL in SetImplantReportDims";
    } else if (!view->GetBitmap()) {
      missing = "Sender->tBitmap is NULL in SetImplantReportDims";
    }
    if (missing) vl::implant::ShowCritical(QString::fromLatin1(missing));
    return !missing;
  }

  // The plane (origin, normal, image x, image y), turned about `turnAxis` by `turn` radians,
  // centred on the origin at the field of view; the picture.
  QImage Shoot(const double origin[3], const double normal[3], const double xAxis[3],
               const double yAxis[3], double distanceMm, const double* turnAxis = nullptr,
               double turn = 0) {
    view->SetSlicePlane(origin, normal, xAxis, yAxis);
    // The turn works on the frame that SetSlicePlane() has just laid down, so it has to follow it.
    // Presenter and provider are used without a test from here on.
    if (turnAxis && turn != 0) view->RotateFrame(turn, turnAxis);
    TPresenter2D* presenter = view->GetPresenter();
    presenter->Render();
    presenter->SetFieldOfView(CrossSectionSizeMm());
    view->GetProvider()->SetOrigin(origin);
    presenter->CenterOnPoint(1);
    view->GetProvider()->SetDistanceFromStart(distanceMm);
    view->Draw(0);
    QImage picture;
    view->CaptureImage(picture);
    return picture;
  }

  TWidget2D* Get() const { return view.get(); }

 private:
  std::unique_ptr<TWidget2D> view;
};

// The edge writer takes one segment per line cell; a cut may come as polylines.
vtkSmartPointer<vtkPolyData> Segments(vtkPolyData* cut) {
  auto segments = vtkSmartPointer<vtkPolyData>::New();
  // The points are shared with the cut, so the point ids of its cells remain valid in the new line
  // cells.
  segments->SetPoints(cut->GetPoints());
  vtkNew<vtkCellArray> lines;
  vtkNew<vtkIdList> ids;
  for (vtkCellArray* cells : {cut->GetLines(), cut->GetPolys()}) {
    if (!cells) continue;
    const bool closed = cells == cut->GetPolys();
    for (vtkIdType c = 0; c < cells->GetNumberOfCells(); ++c) {
      cells->GetCellAtId(c, ids);
      const vtkIdType n = ids->GetNumberOfIds();
      // A polyline of four points gives three segments. A polygon of three gives 0-1, 1-2 and,
      // through the modulo, 2-0. A polygon of two points gets no closing segment, which would only
      // repeat the first one backwards.
      for (vtkIdType i = 0; i + 1 < n + (closed && n > 2 ? 1 : 0); ++i) {
        const vtkIdType pair[2] = {ids->GetId(i), ids->GetId((i + 1) % n)};
        lines->InsertNextCell(2, pair);
      }
    }
  }
  segments->SetLines(lines);
  return segments;
}

}  // namespace

// ---- panoramic pictures ------------------------------------------------------------------------

void TImplant::SaveCPRCrossectionsToXML(CXml* store, const QString& prefix) {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  // No visible curve is an ordinary case and writes nothing, without a message. A missing mesh or
  // an empty curve is reported instead.
  if (!store || !curve || !curve->IsVisible()) return;
  if (!body) {
    vl::implant::ShowCritical(QStringLiteral("implantHandle is NULL in SaveCPRCrossectionsToXML"));
    return;
  }
  const TCurveSource* samples = curve->GetResampledCurve();
  if (!samples || samples->GetSampleCount() < 1) {
    vl::implant::ShowCritical(QStringLiteral("tSplineCPR is NULL in SaveCPRCrossectionsToXML"));
    return;
  }
  double size[2];
  GetCrossSectionImageSize(size);
  ReportView view(Pixels(size[0]), Pixels(size[1]));
  // The pictures take the grey window of the coronal view, so they look as the user set it there.
  // A width of 0 leaves the view's own setting.
  if (TWidget2D* coronal = PlannerServices().GetLayoutWidget2D(CORONAL)) {
    double width = 0, level = 0;
    coronal->GetWindowLevel(width, level);
    if (width > 0) view.Get()->SetWindowLevel(width, level);
  }

  double n[3], second[3], tangent[3], origin[3];
  GetDirections(n, second, tangent);
  GetOrigin(origin);
  const int count = samples->GetSampleCount();
  // A negative index would lie outside the samples, so it is raised to the first one.
  const int nearest = std::max(0, samples->FindNearestSample(origin));
  double p[3], f1[3], f2[3], f3[3];
  samples->GetSampleFrame(p, f1, f2, f3, nearest);
  double e[3];
  ProjectDirectionOnPlane(origin, n, f1, p, e);
  // The tilt is the angle between the frame's f2 and the implant axis projected on the plane
  // across f1. It is used below to lean the sections with the implant.
  const double tilt = -SignedVectorAngle(f2, e, f1);
  double crossing[3];
  const int c = std::max(0, NearestPolylineCrossing(e, origin, reinterpret_cast<const double(*)[3]>(samples->GetSamplePoints()),
                                                    count, crossing));

  int written = 0;
  if (view.Usable()) {
    // Sample indices double as lengths in model units: MmToModel(1) serves as the number of
    // samples per millimetre, and ModelToMm(t) as the distance along the curve. Both hold only
    // while the samples lie one model unit apart.
    for (const int t : CrossSectionSamples(c, xRawDataGlobal->MmToModel(1), count)) {
      double q[3], g1[3], g2[3], g3[3];
      samples->GetSampleFrame(q, g1, g2, g3, t);
      // A normal along y (the front of an arch) needs no flip; asking would only put up a box.
      const int s = std::hypot(g1[0], g1[2]) > 1e-5 ? OrientNormalPair(g1, g3) : 1;
      // The sign s goes into the turn because g1 is also the turn axis: the same angle about a
      // reversed axis would lean the section the other way.
      const QImage picture = view.Shoot(q, g3, g2, g1, xRawDataGlobal->ModelToMm(t), g1, s * tilt);
      store->SetImageData(prefix + "CROSS_SECTION_" + QString::number(written), picture);
      ++written;
    }
  }
  // The key without a number holds the count. Three pictures are stored as 0 to 2 with a count of
  // 3, and an unusable view leaves a count of 0.
  store->SetIntData(prefix + "CROSS_SECTION_", written);

  // The tangent view: along the implant axis and the curve.
  samples->GetSampleFrame(p, f1, f2, f3, nearest);
  // The axis is made to point towards negative z, so (0, 0.6, 0.8) becomes (0, -0.6, -0.8). A
  // level axis has no such sign, and the jaw decides.
  if (n[2] > 0 || (n[2] == 0 && curve->GetJaw() == -1)) {
    for (double& v : n) v = -v;
  }
  double u[3], v[3], w[3];
  // Builds a frame around the implant axis: v is the part of f1 at right angles to n, and w comes
  // out along n again. With n = (0, 0, -1) and f1 = (1, 0, 0), u is (0, -1, 0), v is (1, 0, 0) and
  // w equals n.
  CrossNormalized(n, f1, u);
  CrossNormalized(u, n, v);
  CrossNormalized(v, u, w);
  for (int i = 0; i < 3; ++i) {
    // Two of the three axes are reversed together, so the frame keeps its handedness and the
    // picture is not mirrored.
    v[i] = -v[i];
    u[i] = -u[i];
  }
  if (view.Usable()) store->SetImageData(prefix + "TANGENT_VIEW", view.Shoot(origin, v, w, u, 0));

  // The 3D view of the implant's region of the curve.
  TPresenter3D* window = PlannerServices().GetReportRenderWindow(reportText, reportColour);
  vtkRenderWindow* vtkWindow = window ? window->GetVTKRenderWindow() : nullptr;
  // Without a report window the record simply lacks the two 3D keys; the plane pictures are
  // already stored.
  if (!window || !vtkWindow) return;
  const TRenderCapture capture(window);
  const double distance = window->GetCameraDistance();
  double position[3], up[3];
  for (int i = 0; i < 3; ++i) {
    // The camera keeps its present distance but looks at the nearest curve sample from the f1
    // side, with f2 pointing down.
    position[i] = p[i] + distance * f1[i];
    up[i] = -f2[i];
  }
  window->SetCameraFocalPoint(p);
  window->SetCameraPosition(position);
  window->SetCameraViewUp(up, true);
  window->ResetCameraClippingRange();
  window->RenderProgressive(true);
  QImage picture;
  window->GrabImage(picture);
  store->SetImageData(prefix + "3D_VIEW", picture);
  vtkRenderer* renderer = window->GetRenderer();
  // The implant's pixel position is valid only for the camera that took the picture, so it is
  // worked out after the camera is set and the view rendered.
  renderer->SetWorldPoint(origin[0], origin[1], origin[2], 1.0);
  renderer->WorldToDisplay();
  double display[3];
  renderer->GetDisplayPoint(display);
  // VTK counts display rows from the bottom, while the picture counts from the top: in a window
  // 600 high, 150 becomes 450. The third value stored is the depth.
  display[1] = vtkWindow->GetSize()[1] - display[1];
  store->SetDoubleArrayData(prefix + "3D_VIEW_IMPLANT_POSITION", display, 3);
}

void TImplant::WritePinTangentView(CXml* store, const QString& prefix) {
  double size[2];
  GetCrossSectionImageSize(size);
  ReportView view(Pixels(size[0]), Pixels(size[1]));
  if (!view.Usable()) return;
  double n[3], second[3], tangent[3], origin[3];
  GetDirections(n, second, tangent);
  GetOrigin(origin);
  // The view is built from the pin axis and a fixed vertical, so the picture stays upright however
  // the pin is tilted. It counts on a pin that lies across, as an axis along z leaves the first
  // cross product without a direction.
  double z[3] = {0, 0, -1};
  double a[3], b[3];
  CrossNormalized(n, z, a);
  CrossNormalized(z, a, b);
  for (int i = 0; i < 3; ++i) {
    a[i] = -a[i];
    b[i] = -b[i];
  }
  // A b along y is left alone, as in the cross sections. A pin axis of (0, 1, 0) gives b = (0, -1,
  // 0), for which the test value is 0.
  if (std::hypot(b[0], b[2]) > 1e-5) OrientNormalPair(b, a);
  store->SetImageData(prefix + "TANGENT_VIEW", view.Shoot(origin, a, z, b, 0));
}

// ---- the view object record ---------------------------------------------------------------------

void TImplant::SavePolyToXML(CXml* store, const QString& prefix, TPresenter2D* presenter,
                             int ownerIndex) {
  if (!store) return;
  if (!body) {
    vl::implant::ShowCritical(QStringLiteral("implantHandle is NULL in SavePolyToXML"));
    return;
  }
  // The returned record name is the prefix for all keys below. Origin and normal are written even
  // without a presenter; only the outlines need one.
  const QString record = AppendReportRecord(*store, prefix, *this, ownerIndex);
  double origin[3], n[3], second[3], tangent[3];
  GetOrigin(origin);
  GetDirections(n, second, tangent);
  store->SetDoubleArrayData(record + "ORIGIN", origin, 3);
  store->SetDoubleArrayData(record + "NORMAL", n, 3);
  if (!presenter || !presenter->GetProvider()) return;

  T2DProvider* provider = presenter->GetProvider();
  const TCurveSource* curve = nullptr;
  // In a panoramic view the mesh is cut along the curve, not by a plane. If the provider yields no
  // curve, no outline is written.
  if (presenter->GetImageType() == CPR) {
    const auto* sink = dynamic_cast<const TPanoramicSink*>(provider);
    curve = sink ? sink->GetResampledCurve() : nullptr;
    if (!curve) return;
  }
  const auto writeOutline = [&](TPolyObjectVTK* mesh, const char* key) {
    vtkPolyData* cut = curve ? mesh->GetSliceContour(nullptr, nullptr, 0, curve)
                             : mesh->GetSliceContour(provider->GetOrigin(), provider->GetNormal(), 0, nullptr);
    // A section that misses the mesh is normal and writes no edge keys.
    if (!cut || cut->GetNumberOfCells() == 0) return;
    SaveEdgesToXML(Segments(cut), presenter, store, record + key);
  };
  writeOutline(body.get(), "IMPLANT_EDGE_");
  if (parts[kAbutment] && IsAbutmentShown()) writeOutline(parts[kAbutment].get(), "ABUTMENT_EDGE_");
}

// ---- the implant's own 3D picture ---------------------------------------------------------------

QImage TImplant::GetCachedScreenshot() const { return screenshot ? *screenshot : QImage(); }

void TImplant::GetImplantScreenshot(QImage& image, int background, const int* size) {
  TPlannerServices& services = PlannerServices();
  const int capture = services.GetReportCaptureFlag();
  // A cached picture is returned as it is, whatever background and size this call names. Only a
  // set capture flag forces a new one.
  if (screenshot && capture == 0) {
    image = *screenshot;
    return;
  }
  if (!body) {
    vl::implant::ShowCritical(QStringLiteral("implantHandle is NULL in GetImplantScreenshot"),
                              tr("Critical error"));
    // An earlier picture still serves when the mesh is gone; without one the caller's image is
    // left unchanged.
    if (screenshot) image = *screenshot;
    return;
  }
  const int width = size ? std::max(1, size[0]) : 500;
  const int height = size ? std::max(1, size[1]) : 800;
  vtkNew<vtkRenderer> view;
  const double shade = background == 1 ? 0.0 : 1.0;
  view->SetBackground(shade, shade, shade);
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(width, height);
  window->AddRenderer(view);

  // With the capture flag a stand-in implant with its sleeve and annotation; without, the
  // implant mesh alone at the world origin, upright, in its shown colour.
  std::unique_ptr<TImplant> standIn;
  if (capture != 0) {
    standIn = BuildReportStandIn(view);
  } else {
    vtkNew<vtkPolyDataMapper> mapper;
    // Only the mesh data is shared. The new actor has no transform of its own, so the planned
    // placement does not show and the scene's actor is not changed.
    mapper->SetInputData(body->GetPolyData());
    // Scalars stored in the mesh would otherwise override the colour set on the actor.
    mapper->ScalarVisibilityOff();
    vtkNew<vtkActor> actor;
    actor->SetMapper(mapper);
    const QColor colour = implantColor.isValid() ? implantColor : QColor(Qt::green);
    actor->GetProperty()->SetColor(colour.redF(), colour.greenF(), colour.blueF());
    view->AddActor(actor);
    // The implant stands upright, platform on top, seen from the side: the camera's view-up is
    // the implant axis in the mesh's own coordinates (whatever way its file lies).
    double worldAxis[3], second[3], tangent[3];
    GetDirections(worldAxis, second, tangent);
    vtkNew<vtkMatrix4x4> inverse;
    // The implant's directions are in world coordinates, but this actor shows the mesh
    // untransformed. The inverse matrix takes them back to mesh coordinates, and w = 0 keeps the
    // translation out.
    vtkMatrix4x4::Invert(body->GetActor()->GetMatrix(), inverse);
    double axis[4] = {worldAxis[0], worldAxis[1], worldAxis[2], 0};
    double side[4] = {second[0], second[1], second[2], 0};
    inverse->MultiplyPoint(axis, axis);
    inverse->MultiplyPoint(side, side);
    double bounds[6];
    actor->GetBounds(bounds);
    const double centre[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2,
                              (bounds[4] + bounds[5]) / 2};
    vtkCamera* camera = view->GetActiveCamera();
    camera->SetFocalPoint(centre);
    // Only the direction from the centre matters here, as ResetCamera() moves the camera along it
    // until the whole mesh is in view.
    camera->SetPosition(centre[0] + side[0], centre[1] + side[1], centre[2] + side[2]);
    camera->SetViewUp(axis[0], axis[1], axis[2]);
    // Must precede ResetCamera(), whose framing depends on the shape of the viewport.
    RefreshViewportShape(view);
    view->ResetCamera();
    camera->Zoom(1.3);
    view->ResetCameraClippingRange();
  }
  window->Render();

  vtkNew<vtkUnsignedCharArray> pixels;
  // The corner coordinates are inclusive, hence the minus one. The pixels come back as four bytes
  // each, in rows without padding.
  window->GetRGBACharPixelData(0, 0, width - 1, height - 1, 0, pixels);
  QImage picture(width, height, QImage::Format_RGB32);
  const unsigned char* rgba = pixels->GetPointer(0);
  for (int y = 0; y < height; ++y) {
    // VTK's rows run upwards.
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(height - 1 - y));
    for (int x = 0; x < width; ++x) {
      // At width 500, the pixel x = 3, y = 2 starts at byte 4 * 1003 = 4012. The cast keeps the
      // product out of int range limits for large pictures.
      const unsigned char* px = rgba + 4 * (static_cast<size_t>(y) * width + x);
      row[x] = qRgb(px[0], px[1], px[2]);
    }
  }
  // The stand-in and its annotation leave the picture's renderer before it goes.
  standIn.reset();
  view->RemoveAllViewProps();
  screenshot = std::make_unique<QImage>(picture);
  image = picture;
}
