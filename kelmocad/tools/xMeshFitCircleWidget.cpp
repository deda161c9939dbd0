/*
 * Turns a pick on the model into a circle and, with the left button down, into the margin record.
 * The mouse handlers lead to MainHandler, which passes the picked world point to FitAt; FitAt gets
 * an edge chain from FindEdgeChain, which joins two runs of Walk for each triangle edge, and
 * derives the circle from it. The result is held in circleTransform, radius and ringShape, which
 * the ring actor shows and Commit reads, so Commit relies on a fit having succeeded just before.
 * The circle is found in mesh coordinates and then carried into the world by the model's
 * transform.
 */
#include "xMeshFitCircleWidget.h"

#include "xCADRuntime.h"
#include "xCrossSectionRing.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xMarginLine.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xObject.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricTorus.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <Eigen/Dense>

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

Eigen::Vector3d PointOf(vtkPolyData* mesh, vtkIdType id) {
  double p[3];
  mesh->GetPoint(id, p);
  return {p[0], p[1], p[2]};
}

// Unsigned angle from 0 to pi; atan2 needs no unit vectors and stays accurate near both ends,
// where acos loses digits.
double AngleBetween(const Eigen::Vector3d& a, const Eigen::Vector3d& b) {
  return std::atan2(a.cross(b).norm(), a.dot(b));
}

bool Contains(const std::vector<vtkIdType>& ids, vtkIdType id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The circle through three points: false when they are (nearly) collinear.
bool Circumcircle(const Eigen::Vector3d& p1, const Eigen::Vector3d& p2, const Eigen::Vector3d& p3,
                  Eigen::Vector3d& centre, double& r, Eigen::Vector3d& normal) {
  const Eigen::Vector3d a = p1 - p3, b = p2 - p3, axb = a.cross(b);
  const double scale = a.squaredNorm() * b.squaredNorm();
  // The bound is on the squared sine of the angle at p3: a sine below about 1e-6 counts as
  // collinear. The negated comparison also turns NaN away.
  if (!(axb.squaredNorm() > 1e-12 * scale) || scale == 0.0) return false;
  // For p1 (1,0,0), p2 (0,1,0), p3 (-1,0,0): a is (2,0,0), b is (1,1,0), axb is (0,0,2), the
  // numerator (0,4,0) x (0,0,2) is (8,0,0), and divided by 8 it moves p3 to the centre (0,0,0).
  centre = p3 + (a.squaredNorm() * b - b.squaredNorm() * a).cross(axb) / (2.0 * axb.squaredNorm());
  r = (p1 - centre).norm();
  normal = (p2 - p1).cross(p3 - p1).normalized();
  return std::isfinite(r) && normal.allFinite();
}

// The fit-circle tools alive now.  A host that walks on to the next tooth makes the next tool
// before it releases the one that reported; only the last one to go gives the objects back.
int liveTools = 0;

}  // namespace

bool xMeshFitCircleWidget::CanCreate(xObject* params) {
  return params && params->HasProperty("ModelLabel") && params->HasProperty("MarginLine");
}

xMeshFitCircleWidget::xMeshFitCircleWidget(xObject* params)
    : xWidget(false),
      picker(std::make_shared<xPicker>()),
      ringActor(vtkSmartPointer<vtkActor>::New()),
      ringShape(vtkSmartPointer<vtkParametricTorus>::New()),
      ringSource(vtkSmartPointer<vtkParametricFunctionSource>::New()),
      circleTransform(vtkSmartPointer<vtkTransform>::New()) {
  // A null model or line does not stop construction; FitAt then returns false and the ring stays
  // hidden.
  model = vl::cad::AddressFromParam<xMeshLabel>(params, "ModelLabel");
  line = vl::cad::AddressFromParam<xMarginLine>(params, "MarginLine");
  if (model && model->GetActor()) picker->AddActor(model->GetActor(), model);

  // The torus lies in its own xy plane around z, which is why FitAt builds a frame whose z is the
  // circle's axis. Its ring radius is set there too.
  ringShape->SetCrossSectionRadius(kRingTubeRadius);
  ringSource->SetParametricFunction(ringShape);
  ringSource->SetUResolution(100);
  ringSource->SetVResolution(100);
  ringSource->SetWResolution(100);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(ringSource->GetOutputPort());
  ringActor->SetMapper(mapper);
  SetHeadlightShader(ringActor);
  // The actor shares this transform object, so FitAt moves the ring by changing it in place.
  ringActor->SetUserTransform(circleTransform);
  ringActor->GetProperty()->SetColor(1, 0, 0);
  ringActor->GetProperty()->SetOpacity(0.5);
  ringActor->PickableOff();
  ringActor->VisibilityOff();
  // Counted down in the destructor. When a second tool is made before the first goes, the count
  // runs 1, 2, 1, and the first one's destructor leaves the objects alone.
  ++liveTools;

  // Only the model takes picks, drawn over the rest; the others are drawn faint behind it.
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects()) {
      auto* mesh = dynamic_cast<xMeshLabel*>(object.get());
      if (!mesh) continue;
      if (mesh == model) {
        SetObjectPickable(mesh, true);
        SetObjectOpacity(mesh, 1.0);
        SetObjectVisible(mesh, true);
        SetObjectRenderOverlay(mesh, true);
      } else {
        SetObjectPickable(mesh, false);
        SetObjectRenderOverlay(mesh, false);
        SetObjectOpacity(mesh, 0.5);
      }
    }
}

xMeshFitCircleWidget::~xMeshFitCircleWidget() {
  // A later tool still running keeps its model drawn over the rest and the only one picked.
  if (--liveTools > 0) {
    if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(ringActor);
    return;
  }
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (auto* mesh = dynamic_cast<xMeshLabel*>(object.get())) {
        SetObjectPickable(mesh, true);
        SetObjectRenderOverlay(mesh, false);
      }
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(ringActor);
  // The objects left the overlay layer: the views take them back at their next update, now.
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// Needs a model with a mesh, which FindEdgeChain has checked. Moves from vertex to vertex along
// cell edges, each time taking the edge whose angle to the edge just travelled is nearest to that
// of the first step. Returns the vertices in walking order, empty if the first step already fails.
std::vector<vtkIdType> xMeshFitCircleWidget::Walk(vtkIdType start, vtkIdType towards,
                                                  const std::vector<vtkIdType>& opposite) const {
  vtkPolyData* mesh = model->GetMesh();
  std::vector<vtkIdType> chain;
  vtkIdType b = start;
  Eigen::Vector3d backward = (PointOf(mesh, towards) - PointOf(mesh, start)).normalized();
  double reference = 0.0;
  const vtkIdType limit = mesh->GetNumberOfPoints();
  while (vtkIdType(chain.size()) <= limit) {
    int count = 0;
    const std::int32_t* cells = model->GetPointTriangles(b, count);
    const Eigen::Vector3d at = PointOf(mesh, b);
    double h = std::numeric_limits<double>::infinity(), largest = -1.0, chosen = 0.0;
    vtkIdType next = -1;
    for (int c = 0; c < count; ++c) {
      vtkIdType n = 0;
      const vtkIdType* ids = nullptr;
      mesh->GetCellPoints(cells[c], n, ids);
      if (!Contains(std::vector<vtkIdType>(ids, ids + n), b)) continue;
      for (vtkIdType k = 0; k < n; ++k) {
        if (ids[k] == b) continue;
        const double turn = AngleBetween(backward, PointOf(mesh, ids[k]) - at);
        // The first step takes the edge that bends least, the one with the largest angle to the
        // way back, and fixes that angle as the reference. On a ring of 36 even steps it is 170
        // degrees, so later steps between about 165 and 175 pass.
        if (chain.empty() && turn > largest) {
          largest = turn;
          reference = turn;
          next = ids[k];
          chosen = turn;
        }
        if (std::abs(turn - reference) < h) {
          h = std::abs(turn - reference);
          next = ids[k];
          chosen = turn;
        }
      }
    }
    // Ends the walk without b when there is no neighbour, or when the best step runs exactly
    // straight on (pi) or exactly back (0).
    if (next < 0 || chosen == M_PI || chosen == 0.0) break;
    // The bend has changed too much: b still belongs to the chain, the edge beyond it does not.
    if (!chain.empty() && h > kMaxTurn) {
      chain.push_back(b);
      break;
    }
    // Stops where the walk meets itself or the other direction's chain, so no vertex is entered
    // twice.
    if (Contains(chain, next) || Contains(opposite, next)) break;
    chain.push_back(b);
    backward = (at - PointOf(mesh, next)).normalized();
    b = next;
  }
  return chain;
}

// Tries the three edges of the triangle and keeps the longest chain; on equal length the earlier
// edge stays. A triangle id out of range, a missing mesh or a cell that is not a triangle gives an
// empty chain.
std::vector<vtkIdType> xMeshFitCircleWidget::FindEdgeChain(vtkIdType triangle) const {
  std::vector<vtkIdType> best;
  vtkPolyData* mesh = model ? model->GetMesh() : nullptr;
  if (!mesh || triangle < 0 || triangle >= mesh->GetNumberOfCells()) return best;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  mesh->GetCellPoints(triangle, n, ids);
  if (n != 3) return best;
  // Copied because Walk calls GetCellPoints on the same mesh, and VTK may reuse the storage behind
  // ids for the next call.
  const vtkIdType corners[3] = {ids[0], ids[1], ids[2]};
  for (int e = 0; e < 3; ++e) {
    const vtkIdType a = corners[e], b = corners[(e + 1) % 3];
    // The first walk leaves a heading away from b, the second leaves b heading away from a and
    // must not enter vertices the first has taken.
    const std::vector<vtkIdType> first = Walk(a, b, {});
    const std::vector<vtkIdType> second = Walk(b, a, first);
    // Reversing the first walk makes the joined list run through a and then b in one direction,
    // which FitAt needs to take its points by position along the chain.
    std::vector<vtkIdType> joined(first.rbegin(), first.rend());
    joined.insert(joined.end(), second.begin(), second.end());
    if (joined.size() > best.size()) best = std::move(joined);
  }
  return best;
}

bool xMeshFitCircleWidget::FitAt(const double world[3], bool commit) {
  if (!model || !model->GetMesh() || !line) return false;
  double closest[3];
  const vtkIdType triangle = model->FindClosestSurfacePoint(world, closest, 0);
  const std::vector<vtkIdType> chain = FindEdgeChain(triangle);
  const size_t s = chain.size();
  if (s < 3) return false;
  vtkPolyData* mesh = model->GetMesh();
  Eigen::Vector3d c, n;
  double r = 0.0;
  // Takes the start and about one and two thirds along, to spread the points: indices 0, 3, 6 for
  // nine vertices and 0, 1, 2 for three. With s at least 3 the three indices differ and stay in
  // range.
  if (!Circumcircle(PointOf(mesh, chain[0]), PointOf(mesh, chain[s / 3]), PointOf(mesh, chain[(2 * s + 2) / 3]), c, r,
                    n))
    return false;
  // Where no edges run round the feature (a height-field scan: the grid's edges run across a
  // stump) the chain climbs its wall and the circle stands on edge; everything built on the
  // margin would then lie sideways.  The feature's outline across the model's z through the
  // picked point gives its ring instead.
  if (std::abs(n.z()) < std::cos(kMaxAxisTilt)) {
    // The axis is z in mesh coordinates, the same frame in which n was tested.
    const double up[3] = {0, 0, 1};
    const std::optional<xFittedCircle> ring = FitCrossSectionRing(mesh, closest, up);
    if (!ring) return false;
    c = Eigen::Vector3d(ring->centre.data());
    n = Eigen::Vector3d(ring->normal.data());
    r = ring->radius;
  }

  // z onto the circle's normal, then to its centre, then into the world with the model.
  vtkNew<vtkTransform> placed;
  // Makes each later call act after the earlier ones: rotate, then translate, then the model's
  // transform.
  placed->PostMultiply();
  const double z[3] = {0, 0, 1}, normal[3] = {n.x(), n.y(), n.z()};
  const double angle = std::acos(std::clamp(vtkMath::Dot(z, normal), -1.0, 1.0));
  // Near a half turn the cross product below shrinks towards zero and gives no usable axis, so a
  // half turn about x stands in. At angle 0 no rotation is needed.
  if (angle >= M_PI - 1e-5) {
    placed->RotateX(180.0);
  } else if (angle > 0.0) {
    double axis[3];
    vtkMath::Cross(z, normal, axis);
    vtkMath::Normalize(axis);
    placed->RotateWXYZ(vtkMath::DegreesFromRadians(angle), axis);
  }
  placed->Translate(c.data());
  if (vtkTransform* frame = model->GetTransform()) placed->Concatenate(frame);
  double modelZ[3] = {0, 0, 1}, circleZ[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  if (vtkTransform* frame = model->GetTransform()) {
    frame->TransformVector(modelZ, modelZ);
    frame->TransformVector(x, x);
  }
  placed->TransformVector(circleZ, circleZ);
  // The sign of the normal depends on the direction in which the chain runs, so the axis is turned
  // to the model's side here.
  if (AngleBetween({modelZ[0], modelZ[1], modelZ[2]}, {circleZ[0], circleZ[1], circleZ[2]}) > M_PI / 2) {
    // Applied before all the rest, the flip turns the circle about its own centre; applied last it
    // would swing the centre about the world's x axis.
    placed->PreMultiply();
    placed->RotateX(180.0);
    placed->PostMultiply();
    placed->TransformVector(z, circleZ);
  }
  double rim[3] = {r, 0, 0}, origin[3];
  // The rim vector carries the model's scale: r = 3 on a model scaled by 2 gives a world radius of
  // 6.
  placed->TransformVector(rim, rim);
  const double worldRadius = vtkMath::Norm(rim);
  const double zero[3] = {0, 0, 0};
  placed->TransformPoint(zero, origin);

  // The rigid frame: the circle's axis, the model's x laid into its plane, the centre.
  vtkMath::Normalize(circleZ);
  const double along = vtkMath::Dot(x, circleZ);
  for (int k = 0; k < 3; ++k) x[k] -= along * circleZ[k];
  // If the model's x is parallel to the axis nothing is left after the projection, so some
  // perpendicular is taken instead.
  if (vtkMath::Normalize(x) == 0.0) vtkMath::Perpendiculars(circleZ, x, nullptr, 0.0);
  // Rebuilt without scale, since the radius is already a world length; a scale here would be
  // applied to the ring twice.
  circleTransform->Identity();
  AlignZAndXAxes(circleTransform, circleZ, x);
  circleTransform->Translate(origin);
  radius = float(worldRadius);
  ringShape->SetRingRadius(worldRadius);
  ringShape->Modified();
  ringActor->VisibilityOn();

  // Without a callback a press only previews. The record is written before the views are refreshed
  // below.
  if (commit && onCommitted) Commit();
  if (xDocumentState* state = GetDocumentState()) {
    if (commit)
      state->UpdateViewsAndNotifyScene(false, nullptr);
    else
      state->RenderAndNotifyScene();
  }
  return true;
}

void xMeshFitCircleWidget::Commit() {
  // Rounds down, so the spacing is 0.1 or slightly more: radius 3 gives 188 points about 0.1003
  // apart. A radius under about 0.016 gives no points, and the loop that divides by count is not
  // entered.
  const int count = int(double(radius) * 2.0 * M_PI / kPointSpacing);
  std::vector<Vec3f> points;
  points.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const double t = 2.0 * M_PI * i / count;
    double p[3] = {radius * std::cos(t), radius * std::sin(t), 0.0};
    circleTransform->TransformPoint(p, p);
    points.push_back({float(p[0]), float(p[1]), float(p[2])});
  }
  line->SetLinePoints(points);
  // Brings the torus up to the radius FitAt has just set; no render has necessarily done so yet.
  ringSource->Update();
  vtkNew<vtkPolyData> ring;
  ring->DeepCopy(ringSource->GetOutput());
  // Works on a copy, because the actor applies circleTransform to the source's own output itself.
  TransformMesh(ring, circleTransform, false);
  ClearMesh(line->GetMarginMesh());
  CopyMesh(ring, line->GetMarginMesh(), false, false);
  line->SetTransform(circleTransform);
  line->SetRadius(radius);
  // Last: the host may move on to another tooth here.
  const std::function<void(float)> committed = onCommitted;
  // Called through the local copy, so a host that replaces onCommitted meanwhile does not destroy
  // the function being run.
  committed(radius);
}

bool xMeshFitCircleWidget::MainHandler(int x, int y, xViewWidget* view) {
  if (!view || view->GetKind() != 0 || picker->Pick(x, y, view) < 0) return false;
  double world[3];
  picker->GetPickPosition(world);
  // The button state decides the commit, so moving with the left button held writes the record
  // again at each fit that succeeds.
  return FitAt(world, leftPressed);
}

bool xMeshFitCircleWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit*) {
  return MainHandler(x, y, view);
}

bool xMeshFitCircleWidget::OnLeftButtonDown(int x, int y, int, xViewWidget* view) {
  // Set before the handler runs, as it is what makes this press commit.
  leftPressed = true;
  return MainHandler(x, y, view);
}

bool xMeshFitCircleWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  return false;
}

QString xMeshFitCircleWidget::GetTitle() const { return QObject::tr("Fit Circle"); }

void xMeshFitCircleWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != 0 || (code != kViewShown && code != kViewUpdated)) return;
  view->AddProp(ringActor, 1);
  // Adding gives the actor the views' material: colour and opacity go on after it.
  ringActor->GetProperty()->SetColor(1, 0, 0);
  ringActor->GetProperty()->SetOpacity(0.5);
}
