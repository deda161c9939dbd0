/*
 * Places, draws and edits a thin slab of the 3D view from the 2D views. The render window holds
 * the slab as a normal and two face centres; the code asks for them, computes a change and hands
 * it back through SetThinSlab, where a null vector or a thickness of -1 keeps the present value.
 * The two control points serve the two-click placement. Mouse handling is a state machine in which
 * a press picks a handle or a placement step, moves apply it at interactive quality, and the
 * release renders at high quality.
 */
#include "TThinslab.h"

#include "GlobalSettings.h"
#include "PlaneFunctions.h"
#include "RotationFunctions.h"
#include "TBitmap.h"
#include "TControl3DCollection.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr int kSlabPoints = 2;
// Layout types in which a view control works beside a visible 3D pane.
constexpr int kControlLayouts[] = {2, 3, 12, 13, 15, 19};
constexpr int kLayoutTMJ = 11;
constexpr int kSecondSubType = 28;
// The filter mode whose views never turn.
constexpr int kFilterModeSCT = 4;
// The slab is drawn only in views more than 60 degrees from its normal.
constexpr double kMaxNormalCosine = 0.5;
constexpr double kHandleDisc = 10.0;

// A NaN or an infinity in any coordinate spoils the sum, so one test is enough; a null pointer
// also fails.
bool Finite3(const double* p) { return p && std::isfinite(p[0] + p[1] + p[2]); }

QString Hotspot(const char* name) {
  return QCoreApplication::applicationDirPath() + "/../Resources/hotspots/" + name;
}

void WorldAt(const QMouseEvent* event, const TWidget2D* view, double world[3]) {
  view->ScreenToWorld(event->localPos().x(), event->localPos().y(), world);
}

// The point between a trace end e and the next trace end f on the band's outline: the view
// corner when they lie on different borders (e on a left or right border: (e.x, f.y); else on
// the top or bottom border: (f.x, e.y)), nothing when they share an x or a y.
void AppendCorner(QPolygonF& band, const double e[2], const double f[2], int width, int height) {
  // With e = (0, 100) on the left border and f = (200, 0) on the top one, the added point is the
  // corner (0, 0). Ends that share a coordinate need none, as the outline can run straight between
  // them.
  if (e[0] == f[0] || e[1] == f[1]) return;
  const bool sideBorder = e[0] <= 0.0 || e[0] >= width - 1.0;
  band << (sideBorder ? QPointF(e[0], f[1]) : QPointF(f[0], e[1]));
}

}  // namespace

TThinslab::TThinslab() { TThinslab::Reset(); }

TThinslab::~TThinslab() = default;

void TThinslab::Reset() {
  TControl3D::Reset();
  pointCapacity = kSlabPoints;
  // Leaves the loop at the first failed allocation as well; PlaceFromPoints checks the count
  // before it uses the points.
  while (pointCount < kSlabPoints && AllocatePoint()) {
  }
  type = _THIN_SLAB;
  // Sets the flag alone. SetEnabled would also switch the slab on in the 3D view and render it.
  enabled = 1;
  placementView = nullptr;
  secondMode = 0;
  normalFlip = 0;
  resetCameraOnFollow = ReadSettingInt("DENTAL_THINSLAB", "RESET_3D", 0);
}

TRenderWindow* TThinslab::Window() const { return PlannerServices().GetRenderWindow(); }

TWidget2D* TThinslab::GetBoundView() const { return boundView; }

TWidget2D* TThinslab::GetPlacementView() const { return placementView; }

void TThinslab::SetSecondMode(int on) { secondMode = on != 0 ? 1 : 0; }

void TThinslab::RefreshItems() {
  PlannerServices().RefreshVisibleWindows();
}

// ---- slab geometry ---------------------------------------------------------------------------

bool TThinslab::GetSlabCentre(double out[3]) const {
  TRenderWindow* window = Window();
  return window && window->GetThinSlabPlanes(nullptr, out, nullptr);
}

bool TThinslab::GetSlabNormal(double out[3]) const {
  TRenderWindow* window = Window();
  return window && window->GetThinSlabPlanes(out, nullptr, nullptr);
}

bool TThinslab::GetSlabUp(double out[3]) const {
  TRenderWindow* window = Window();
  if (!window) return false;
  double c[3];
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  const TCurveSource* samples = items ? items->GetCurrentCPRSource() : nullptr;
  // Decides which frame the slab follows: the camera in free orientation or when there are no
  // curve samples, otherwise the curve sample nearest to the slab's centre.
  if (IsFreeOrientation() || !samples || samples->GetSampleCount() < 1) {
    // Without a panoramic frame to follow (the plane layouts) the slab is upright to the camera.
    window->GetCameraViewUp(out);
    return true;
  }
  if (!GetSlabCentre(c)) return false;
  double normal[3], minusBinormal[3];
  if (!samples->GetSampleFrame(nullptr, normal, minusBinormal, nullptr, samples->FindNearestSample(c)))
    return false;
  // The panoramic frame's up is its binormal, tilted about the curve normal as the cross sections
  // are, so the slab stands upright in a tilted cross section too.
  for (int k = 0; k < 3; ++k) out[k] = -minusBinormal[k];
  const double tilt = PanoramicTilt();
  double turn[3][4];
  // Both the zero test and the matrix must succeed; if not, the untilted binormal is kept, which
  // is still a usable up direction.
  if (tilt != 0 && AxisRotationMatrix(normal, tilt, turn)) RotateVectorByMatrix(out, turn);
  // Guards the division: a vector of almost no length is passed on as it is, and AcrossVector is
  // left to reject it.
  if (Norm(out) > 1e-6) Normalize(out);
  return true;
}

double TThinslab::PanoramicTilt() {
  TControl3DCollection* controls = PlannerServices().GetViewControls();
  const TControl3D* frame = controls ? controls->GetControl(_DENTAL_CONTROL) : nullptr;
  // No dental control, or a tilt that is not finite, counts as no tilt, so GetSlabUp never turns
  // its vector by a NaN.
  const double tilt = frame ? frame->GetTilt() : 0.0;
  return std::isfinite(tilt) ? tilt : 0.0;
}

bool TThinslab::AcrossVector(const double n[3], const double u[3], double out[3]) const {
  TRenderWindow* window = Window();
  // Must follow the same source as GetSlabUp: in free orientation up comes from the camera, so the
  // across direction is the camera's right; otherwise it is perpendicular to both normal and up.
  if (IsFreeOrientation() && window) {
    window->GetCameraRight(out);
  } else {
    CrossNormalized(n, u, out);
  }
  // A normal parallel to the up vector spans no face; the false return makes DrawSlabOutline draw
  // nothing.
  return Norm(out) > 1e-6;
}

void TThinslab::SlabCorners(const double c[3], const double b[3], const double a[3], const double u[3],
                            double front[4][3], double back[4][3]) {
  // The corners go round the square, so neighbours in the array share an edge. FaceTrace depends
  // on this: it takes 0-1 as the edge along the across vector and 1-2 as the edge along up. Front
  // and back use the same order.
  const double signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) {
      const double offset = kHalfWidth * (signs[i][0] * a[k] + signs[i][1] * u[k]);
      front[i][k] = c[k] + offset;
      back[i][k] = b[k] + offset;
    }
  }
}

void TThinslab::RotateHandles(const double sc[2], const double sb[2], double r1[2], double r2[2]) {
  // Points from the back centre to the front one. With sc = (100, 100) and sb = (100, 130) it
  // becomes (0, -1), so r1 lies above the front centre and r2 below the back one, both on the line
  // through the centres.
  double d[2] = {sc[0] - sb[0], sc[1] - sb[1]};
  const double length = std::hypot(d[0], d[1]);
  // When the centres project onto one pixel there is no direction to divide by, and the handles
  // stay practically on the centres.
  if (length > 1e-5) {
    d[0] /= length;
    d[1] /= length;
  }
  for (int k = 0; k < 2; ++k) {
    r1[k] = sc[k] + kRotateHandleDistance * d[k];
    r2[k] = sb[k] - kRotateHandleDistance * d[k];
  }
}

bool TThinslab::FaceTrace(const double n[3], const double q[3], const double corners[4][3], double x1[3],
                          double x2[3]) {
  // The infinite edge lines count: only an edge parallel to the plane or lying in it misses.
  const int first = IntersectPlaneSegment(n, q, corners[0], corners[1], x1);
  const int second = IntersectPlaneSegment(n, q, corners[1], corners[2], x2);
  const bool hasFirst = first != -2 && first != 2;
  const bool hasSecond = second != -2 && second != 2;
  // Two neighbouring edges both without a hit mean that the face is parallel to the view plane, or
  // lies in it, and leaves no line there.
  if (!hasFirst && !hasSecond) return false;
  if (!hasFirst) {
    // The plane is parallel to edge 0-1, so the trace runs in that edge's direction; a second
    // point is made by stepping along it from the one hit. The other branch does the same with
    // edge 1-2.
    for (int k = 0; k < 3; ++k) x1[k] = x2[k] + (corners[1][k] - corners[0][k]);
  } else if (!hasSecond) {
    for (int k = 0; k < 3; ++k) x2[k] = x1[k] + (corners[2][k] - corners[1][k]);
  }
  return true;
}

QPolygonF TThinslab::BandPolygon(const double e1[2], const double e2[2], double f1[2], double f2[2],
                                 int width, int height) {
  const double de[2] = {e2[0] - e1[0], e2[1] - e1[1]};
  const double df[2] = {f1[0] - f2[0], f1[1] - f2[1]};
  // The outline goes e1, e2, f1, f2, so f1 has to lie next to e2. For a front from (0,100) to
  // (399,100) and a back from (0,120) to (399,120) the product is negative, the back ends are
  // swapped, and the outline becomes a rectangle instead of a bow tie. The swap is written to the
  // caller's arrays.
  if (de[0] * df[0] + de[1] * df[1] < 0) {
    std::swap(f1[0], f2[0]);
    std::swap(f1[1], f2[1]);
  }
  QPolygonF band;
  band << QPointF(e1[0], e1[1]) << QPointF(e2[0], e2[1]);
  AppendCorner(band, e2, f1, width, height);
  band << QPointF(f1[0], f1[1]) << QPointF(f2[0], f2[1]);
  AppendCorner(band, e1, f2, width, height);
  return band;
}

bool TThinslab::GetCentreHandles(TWidget2D* view, double sc[2], double sb[2]) const {
  TRenderWindow* window = Window();
  double n[3], c[3], b[3];
  // The normal is unused but requested together with both centres; a false result leaves sc and sb
  // unset, so the hit tests check it first.
  if (!view || !window || !window->GetThinSlabPlanes(n, c, b)) return false;
  view->WorldToScreen(c, sc);
  view->WorldToScreen(b, sb);
  return true;
}

void TThinslab::PointProviderAtCentre(TWidget2D* view) const {
  double c[3];
  // Draw makes the same call before it projects the handles; FindPoint and the hover test do it
  // here so that they look for the handles where they were drawn.
  if (view && GetSlabCentre(c)) view->ProjectToCPR(c);
}

// ---- activity, drawing and hit tests ---------------------------------------------------------

bool TThinslab::IsActiveIn(TWidget2D* view) {
  if (!enabled || !view || view->GetImageType() == IMAGE_3D || !view->HasImage()) return false;
  TPresenterWindow* pane = WindowOf(view);
  // Refuses a view that is not the one its pane currently shows.
  if (!pane || pane->GetWidget2D() != view) return false;
  TPlannerServices& services = PlannerServices();
  const int layout = services.GetLayoutType();
  bool controlLayout = false;
  // In these two cases the pane's registration with the control decides; elsewhere the layout type
  // alone does.
  if (subType == kSecondSubType || layout == kLayoutTMJ) {
    controlLayout = HasView(pane);
  } else {
    for (int kind : kControlLayouts) controlLayout = controlLayout || kind == layout;
  }
  TPresenterWindow* pane3D = services.Get3DPresenterWindow();
  if (controlLayout && pane3D && pane3D->isVisible()) return true;
  const int imageType = view->GetImageType();
  // Reached when the layout does not qualify or the 3D pane is hidden. Free orientation then
  // admits any remaining 2D view, otherwise just the panoramic and the axial ones.
  return IsFreeOrientation() || imageType == CPR || imageType == AXIAL;
}

void TThinslab::Draw(TWidget2D* view, TPresenterWindow*) {
  if (!view || interactionMode == kModeDrawing || !IsActiveIn(view) || !Window()) return;
  double n[3], c[3], b[3], viewNormal[3];
  if (!Window()->GetThinSlabPlanes(n, c, b)) return;
  view->ProjectToCPR(c);
  view->GetNormal(viewNormal);
  // The absolute value treats both directions of the normal alike. A normal at 45 degrees to the
  // view's gives 0.71 and is not drawn; at 75 degrees it gives 0.26 and is.
  if (std::fabs(Dot(n, viewNormal)) > kMaxNormalCosine) return;
  TBitmap* bitmap = view->GetBitmap();
  if (!bitmap) return;
  double sc[2], sb[2];
  view->WorldToScreen(c, sc);
  view->WorldToScreen(b, sb);
  if (IsFreeOrientation()) {
    double r1[2], r2[2];
    RotateHandles(sc, sb, r1, r2);
    bitmap->DrawTintedIcon(r1[0], r1[1], Hotspot("H02.png"), QColor(Qt::blue));
  }
  bitmap->DrawGradientCircle(sc[0], sc[1], kHandleDisc, QColor(Qt::red), true);
  bitmap->DrawGradientCircle(sb[0], sb[1], kHandleDisc, QColor(Qt::red), true);
  // Painted after the red discs, so the green icon lies on top of the front centre's disc; the
  // back centre keeps a plain disc, which tells the move handle from the thickness handle.
  bitmap->DrawTintedIcon(sc[0], sc[1], Hotspot("H04.png"), QColor(Qt::green));
  DrawSlabOutline(view);
}

void TThinslab::DrawSlabOutline(TWidget2D* view) {
  double n[3], c[3], b[3], u[3], a[3];
  // All four steps must succeed before a corner is computed, because each one fills a vector that
  // SlabCorners needs.
  if (!Window() || !Window()->GetThinSlabPlanes(n, c, b) || !GetSlabUp(u) || !AcrossVector(n, u, a)) return;
  double front[4][3], back[4][3];
  SlabCorners(c, b, a, u, front, back);
  double viewNormal[3], viewOrigin[3];
  view->GetNormal(viewNormal);
  view->GetOrigin(viewOrigin);

  QColor band = color;
  // Integer division: an opaque colour of alpha 255 gives a fill of 25, so the image stays
  // readable through the band.
  band.setAlpha(color.alpha() / 10);
  double e1[2], e2[2], f1[2], f2[2];
  bool hasFront = false, hasBack = false;
  double x1[3], x2[3];
  if (FaceTrace(viewNormal, viewOrigin, front, x1, x2)) {
    double s1[2], s2[2];
    view->WorldToScreen(x1, s1);
    view->WorldToScreen(x2, s2);
    hasFront = GetAxisHandles(s1, s2, e1, e2, view, 0) != 0;
    if (hasFront) view->DrawScreenLine(e1[0], e1[1], e2[0], e2[1], color, 1);
  }
  if (FaceTrace(viewNormal, viewOrigin, back, x1, x2)) {
    double s1[2], s2[2];
    view->WorldToScreen(x1, s1);
    view->WorldToScreen(x2, s2);
    hasBack = GetAxisHandles(s1, s2, f1, f2, view, 0) != 0;
    if (hasBack) view->DrawScreenLine(f1[0], f1[1], f2[0], f2[1], color, 1);
  }
  // One face may miss the view while the other's line has been drawn already; a band needs the
  // ends of both.
  if (!hasFront || !hasBack) return;
  const QPolygonF polygon = BandPolygon(e1, e2, f1, f2, view->width(), view->height());
  view->DrawPolygon(polygon, 0, true, false, band, false);
}

bool TThinslab::HitRotateHandle(const double pos[2], TWidget2D* view) {
  double sc[2], sb[2], r1[2], r2[2];
  // Draw shows the rotate icon in free orientation only, so it cannot be hit in any other state.
  if (!IsFreeOrientation() || !GetCentreHandles(view, sc, sb)) return false;
  RotateHandles(sc, sb, r1, r2);
  return IsWithinPickDistance(pos, r1) != 0;
}

bool TThinslab::HitThicknessHandle(const double pos[2], TWidget2D* view) {
  double sc[2], sb[2];
  return GetCentreHandles(view, sc, sb) && IsWithinPickDistance(pos, sb) != 0;
}

bool TThinslab::HitCentreHandle(const double pos[2], TWidget2D* view) {
  double sc[2], sb[2];
  return GetCentreHandles(view, sc, sb) && IsWithinPickDistance(pos, sc) != 0;
}

int TThinslab::FindPoint(const double pos[2], TWidget2D* view) {
  if (!pos || !IsActiveIn(view) || !Window()) return kNoHit;
  PointProviderAtCentre(view);
  return HitRotateHandle(pos, view) || HitThicknessHandle(pos, view) || HitCentreHandle(pos, view) ? 1
                                                                                                   : kNoHit;
}

void TThinslab::ShowStatusText(int mode) {
  const char* text = nullptr;
  switch (mode) {
    case kModeMovePoint: text = QT_TRANSLATE_NOOP("TThinslab", "Move"); break;
    case kModeRotate: text = QT_TRANSLATE_NOOP("TThinslab", "Rotate"); break;
    case kModeSecondClick: text = QT_TRANSLATE_NOOP("TThinslab", "Select Thickness of Thin Slab"); break;
    case kModeThickness: text = QT_TRANSLATE_NOOP("TThinslab", "Change Thickness"); break;
    case kModeDrawing: text = QT_TRANSLATE_NOOP("TThinslab", "Select Center of Thin Slab"); break;
    // Leaves the current message alone for a state without a text, idle included.
    default: return;
  }
  PlannerServices().ShowStatusMessage(tr(text));
}

// ---- enabling and placement ------------------------------------------------------------------

void TThinslab::SetEnabled(int value) {
  enabled = value;
  if (TRenderWindow* window = Window()) {
    // Off takes the clipping away; on brings the slab back with the geometry it had.
    window->SetThinSlab(value != 0, nullptr, nullptr, nullptr, -1);
    window->RenderProgressive();
  }
}

void TThinslab::StartDrawing() {
  TControl3D::StartDrawing();
  // Overrides whatever the flag was, because IsActiveIn refuses mouse events while it is zero and
  // the first click would be lost.
  enabled = 1;
}

void TThinslab::FinishDrawing() {
  TControl3D::FinishDrawing();
  // The placement view is cleared after the redraw, so it is still known while the slab is set.
  // PlaceFromPoints reads the two points here, so they must outlive the base call above.
  if (TWidget2D* view = placementView) {
    PlaceFromPoints(view);
    RedrawViews();
    placementView = nullptr;
    RefreshItems();
  } else {
    // No placement ran: only the flag goes, the 3D slab stays as it is.
    enabled = 0;
  }
}

void TThinslab::PlaceFromPoints(TWidget2D* view) {
  TRenderWindow* window = Window();
  // Needs both points; the first press sets them together, so a call from there is already valid.
  if (!view || !window || pointCount < 2) return;
  const double* p0 = GetPointData(0);
  const double* p1 = GetPointData(1);
  double d[3];
  PointSub(p1, p0, d);
  // The first point is the slab's centre, the way to the second its normal, and their distance its
  // thickness: (0,0,0) and (3,4,0) give a thickness of 5 and the normal (0.6, 0.8, 0).
  const double thickness = Norm(d);
  double n[3];
  if (thickness > 1e-5) {
    PointScale(d, 1.0 / thickness, n);
  } else {
    // Right after the first click both points coincide and give no direction; the view's X axis
    // lies in the view plane, as a drawn direction would.
    view->GetXAxis(n);
  }
  double viewNormal[3], u[3];
  view->GetNormal(viewNormal);
  // Up has to be perpendicular to the drawn normal. In the axial view the view's normal serves;
  // elsewhere it is the in-plane direction across the drawn line.
  if (view->GetImageType() == AXIAL) {
    PointCopy(viewNormal, u);
  } else {
    CrossNormalized(n, viewNormal, u);
  }
  PointCopyUpward(u, u);
  // Both clicks on one point (a thickness of 1e-6 or less) keep the thickness there is.
  window->SetThinSlab(true, p0, n, u, thickness);
  window->RenderInteractive();
}

void TThinslab::AttachToView(TWidget2D* view) {
  // Attaching ends a placement the collection may have started, also when there is no view to
  // attach to (a layout without that pane): the next click must not start placing a slab.
  TControl3D::FinishDrawing();
  placementView = nullptr;
  if (!view) return;
  boundView = view;
  TRenderWindow* window = Window();
  double origin[3], normal[3], yAxis[3], viewUp[3];
  if (view->GetImageType() == CPR) {
    subType = kPanoramicSubType;
    TPresenterWindow* coronal = PlannerServices().GetPresenterWindow(CORONAL, 1);
    TWidget2D* section = coronal ? coronal->GetWidget2D() : nullptr;
    // The panoramic view takes its slab from the coronal pane's cross section. If that pane has no
    // view, the slab keeps its geometry and the calls at the end still render and refresh.
    if (window && section) {
      section->GetOrigin(origin);
      section->GetNormal(normal);
      section->GetYAxis(yAxis);
      PointScale(yAxis, -1.0, viewUp);
      window->SetThinSlab(true, origin, normal, viewUp, kPanoramicThickness);
    }
  } else if (window) {
    view->GetOrigin(origin);
    view->GetYAxis(yAxis);
    view->GetNormal(viewUp);
    // The slab's normal is the view's Y axis reversed and so lies in the view plane. The slab
    // therefore cuts the view edge-on, which Draw needs to show it. The thickness is kept.
    PointScale(yAxis, -1.0, normal);
    window->SetThinSlab(true, origin, normal, viewUp, -1);
  }
  if (window) window->RenderInteractive();
  RefreshItems();
}

// ---- moving with the other controls ----------------------------------------------------------

void TThinslab::CentreSlabAt(const double point[3]) {
  TRenderWindow* window = Window();
  double n[3], u[3];
  // A bad point or an unknown normal leaves the slab untouched.
  if (!window || !Finite3(point) || !GetSlabNormal(n)) return;
  // The up vector is derived from the slab as it stands before the move. Without one, only the
  // centre is replaced and the orientation is kept.
  if (GetSlabUp(u)) {
    window->SetThinSlab(true, point, n, u, -1);
  } else {
    window->SetThinSlab(true, point, nullptr, nullptr, -1);
  }
}

void TThinslab::MoveSlabCentre(const double point[3], TWidget2D* view) {
  TRenderWindow* window = Window();
  if (!window || !point) return;
  // The view decides what point means: with a view it is a screen position whose first two values
  // are converted; without one it is already a world position.
  if (view) {
    double world[3];
    view->ScreenToWorld(point[0], point[1], world);
    if (!Finite3(world)) return;
    // When the shared centre can be moved, the slab is not set here; a refusal falls back to
    // moving the slab alone.
    if (!PlannerServices().MoveCoordinateCentre(world, view)) CentreSlabAt(world);
    window->RenderInteractive();
    return;
  }
  if (!Finite3(point)) return;
  window->SetThinSlab(true, point, nullptr, nullptr, -1);
  // On this path the slab is set first and the shared centre follows. No render is requested here,
  // unlike in the branch above.
  PlannerServices().MoveCoordinateCentre(point, nullptr);
}

void TThinslab::FollowPanoramicFrame(const double direction[3], TWidget2D* view, const double matrix[3][4]) {
  TRenderWindow* window = Window();
  if (!window || !view || !direction || !matrix) return;
  double x[3], y[3], normal[3], origin[3];
  view->GetXAxis(x);
  view->GetYAxis(y);
  view->GetNormal(normal);
  view->GetOrigin(origin);
  // The section's normal and X axis are made to face each other before the slab takes -X.
  normalFlip = OrientNormalPair(normal, x);
  double n[3];
  PointScale(x, -1.0, n);
  // The matrix turns the slab's normal alone; the origin and the up vector are those of the
  // section as it stands.
  RotateVectorByMatrix(n, matrix);
  // The setting read in Reset chooses between the full SetThinSlab call and SetThinSlabPlanes,
  // which receives the same origin, normal and up but no thickness.
  if (resetCameraOnFollow != 0) {
    window->SetThinSlab(true, origin, n, y, -1);
  } else {
    window->SetThinSlabPlanes(origin, n, y);
  }
}

// ---- editing ---------------------------------------------------------------------------------

void TThinslab::RotateSlab(const double from[2], const double to[2], TWidget2D* view) {
  TRenderWindow* window = Window();
  double w0[3], w1[3], n[3], c[3], u[3], viewNormal[3];
  if (!window || !window->GetThinSlabPlanes(n, c, nullptr) || !GetSlabUp(u)) return;
  view->ScreenToWorld(from[0], from[1], w0);
  view->ScreenToWorld(to[0], to[1], w1);
  view->GetNormal(viewNormal);
  // The angle is measured at the slab's centre between the two mouse points. MouseMove advances
  // dragStart after each step, so this is an increment: going from 10 to 15 degrees turns the slab
  // by 5.
  const double alpha = GetAngle(w0, w1, c, viewNormal);
  double axis[3], m[3][4];
  PointCopy(viewNormal, axis);
  if (!AxisRotationMatrix(axis, alpha, m)) return;
  RotateVectorByMatrix(n, m);
  // Normal and up turn by the same matrix, so the angle between them is kept. The centre is the
  // pivot and does not move.
  RotateVectorByMatrix(u, m);
  // Turning the slab in the axial view turns the coronal and sagittal planes with it; in the
  // sagittal view the coronal and axial ones.
  int turned[2] = {-1, -1};
  if (view->GetImageType() == AXIAL) {
    turned[0] = CORONAL;
    turned[1] = SAGITTAL;
  } else if (view->GetImageType() == SAGITTAL) {
    turned[0] = CORONAL;
    turned[1] = AXIAL;
  }
  for (int kind : turned) {
    TPresenterWindow* pane = kind >= 0 ? PlannerServices().GetPresenterWindow(kind, 1) : nullptr;
    TWidget2D* other = pane ? pane->GetWidget2D() : nullptr;
    // The linked planes get the same angle about the same axis, so they keep their position
    // relative to the slab. The view being dragged in is left out, as are views in the SCT mode.
    if (other && other != view && other->GetFilterMode() != kFilterModeSCT) other->RotateFrame(alpha, viewNormal);
  }
  window->SetThinSlab(true, c, n, u, -1);
  window->RenderInteractive();
}

void TThinslab::ChangeThickness(const double pos[2], TWidget2D* view) {
  TRenderWindow* window = Window();
  double n[3], c[3], b[3];
  if (!window || !window->GetThinSlabPlanes(n, c, b)) return;
  double w[3];
  view->ScreenToWorld(pos[0], pos[1], w);
  // The in-view direction of the normal: the world points under the screen projections of the
  // two centres.
  double sc[2], sb[2], cs[3], bs[3], e[3];
  view->WorldToScreen(c, sc);
  view->WorldToScreen(b, sb);
  view->ScreenToWorld(sc[0], sc[1], cs);
  view->ScreenToWorld(sb[0], sb[1], bs);
  PointSub(bs, cs, e);
  double x[3];
  PointCopy(w, x);
  if (Norm(e) > 1e-6) {
    Normalize(e);
    // Cuts the line through the two centres with the plane through the mouse point across the
    // drawn direction. This carries the mouse onto the slab's axis, so moving sideways along a
    // face does not alter the thickness.
    const int code = IntersectPlaneSegment(e, w, c, b, x);
    // No intersection: the mouse point itself is used, and the formula below copes with a point
    // off the axis.
    if (code == -2 || code == 2) PointCopy(w, x);
  }
  double v[3];
  PointSub(x, c, v);
  const double along = Dot(n, v);
  if (!(std::fabs(along) > 1e-6)) return;  // a degenerate drag changes nothing
  // For a point on the axis this is its distance from the front centre: v = (0,0,6) with n =
  // (0,0,1) gives 36 / 6 = 6. Off the axis v = (3,0,4) gives 25 / 4 = 6.25. The lower bound keeps
  // the slab from closing.
  const double thickness = std::max(kMinDragThickness, Dot(v, v) / std::fabs(along));
  if (!std::isfinite(thickness)) return;
  window->SetThinSlab(true, nullptr, nullptr, nullptr, thickness);
  window->RenderInteractive();
}

// ---- mouse -----------------------------------------------------------------------------------

int TThinslab::MousePress(QMouseEvent* event, TWidget2D* view) {
  if (!event || !IsActiveIn(view)) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = dragStart[0] = pos[0];
  mousePosition[1] = dragStart[1] = pos[1];
  switch (interactionMode) {
    case kModeDrawing:
      SetPoint(pos, view, 0);
      // Both points start on the click, so a slab can be shown at once; the second point then
      // follows the mouse until the next press.
      SetPoint(pos, view, 1);
      placementView = view;
      PlaceFromPoints(view);
      interactionMode = kModeSecondClick;
      // Runs after the slab has been placed, because SetEnabled switches it on with the geometry
      // it finds.
      SetEnabled(1);
      RedrawViews();
      return 1;
    case kModeSecondClick:
      SetPoint(pos, view, 1);
      FinishDrawing();
      return 0;
    default:
      break;
  }
  double n[3];
  // The order settles overlaps: rotate first, then thickness, then move. On a very thin slab,
  // where the two centres nearly coincide, a press therefore changes the thickness.
  if (HitRotateHandle(pos, view)) {
    view->setCursor(Qt::SizeAllCursor);
    interactionMode = kModeRotate;
  } else if (HitThicknessHandle(pos, view) && GetSlabNormal(n)) {
    SetResizeCursor(view, n);
    interactionMode = kModeThickness;
  } else if (HitCentreHandle(pos, view)) {
    view->setCursor(Qt::SizeAllCursor);
    interactionMode = kModeMovePoint;
  } else {
    interactionMode = kModeIdle;
    return 0;
  }
  return 1;
}

int TThinslab::MouseMove(QMouseEvent* event, TWidget2D* view) {
  if (!event || !IsActiveIn(view) || !Window()) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  mousePosition[0] = pos[0];
  mousePosition[1] = pos[1];
  const int mode = interactionMode;
  // The centre has not been clicked yet, so the user is still asked for it and no point is
  // changed.
  if (!placementView && (mode == kModeSecondClick || mode == kModeDrawing)) {
    ShowStatusText(kModeDrawing);
    return 1;
  }
  switch (mode) {
    case kModeSecondClick:
      SetPoint(pos, view, 1);
      // The orientation comes from the view that took the first click, while the point is taken
      // from the view under the mouse.
      PlaceFromPoints(placementView);
      break;
    case kModeRotate:
      RotateSlab(dragStart, pos, view);
      // The next step must start here; if the start stayed at the press, every move would add the
      // whole angle again.
      dragStart[0] = pos[0];
      dragStart[1] = pos[1];
      break;
    case kModeThickness:
      ChangeThickness(pos, view);
      break;
    case kModeMovePoint: {
      double world[3];
      WorldAt(event, view, world);
      if (!PlannerServices().MoveCoordinateCentre(world, view)) CentreSlabAt(world);
      Window()->RenderInteractive();
      // Only the view under the mouse is drawn directly during a move; MouseUp redraws the others
      // when the drag ends.
      view->Draw(0);
      ShowStatusText(mode);
      return 1;
    }
    default: {
      // No drag is running. The tests below use the same order as MousePress, so the cursor and
      // the status text announce what a press would do.
      PointProviderAtCentre(view);
      double n[3];
      if (HitRotateHandle(pos, view)) {
        view->setCursor(Qt::SizeAllCursor);
        ShowStatusText(kModeRotate);
      } else if (HitThicknessHandle(pos, view) && GetSlabNormal(n)) {
        SetResizeCursor(view, n);
        ShowStatusText(kModeThickness);
      } else if (HitCentreHandle(pos, view)) {
        view->setCursor(Qt::SizeAllCursor);
        ShowStatusText(kModeMovePoint);
      } else {
        return 0;
      }
      return 1;
    }
  }
  RedrawViews();
  ShowStatusText(mode);
  return 1;
}

int TThinslab::MouseUp(QMouseEvent*, TWidget2D* view) {
  if (!IsActiveIn(view)) return 0;
  switch (interactionMode) {
    case kModeIdle:
      view->setCursor(Qt::ArrowCursor);
      return 0;
    case kModeMovePoint:
    case kModeRotate:
    case kModeThickness: {
      // Noted before the state is cleared, because only a move has left the other views to be
      // redrawn here.
      const bool moved = interactionMode == kModeMovePoint;
      interactionMode = kModeIdle;
      view->setCursor(Qt::ArrowCursor);
      if (TRenderWindow* window = Window()) window->RenderHighQuality();
      if (moved) RedrawViews();
      return 0;
    }
    case kModeDrawing:
      interactionMode = kModeSecondClick;
      return 1;
    case kModeSecondClick:
      // This is the release that belongs to the first click; reporting it as handled keeps the
      // placement running until the second press.
      return 1;
    default:
      return 0;
  }
}
