/*
 * Draws the handles around one mesh object and turns mouse motion over them into changes of that
 * object's transform or pivot. Each mouse event becomes a world ray; Pick finds the nearest prop
 * on it, StartDrag records the grabbed point and files the undo record, and MoveDrag applies the
 * difference between the last point and the new one. The steps build on each other through
 * lastPoint, so StartDrag has to run before MoveDrag. Changes to the object's transform or origin
 * array come back through a VTK observer that runs Place, which puts the handles around the object
 * again. One pick index, 0 to 21, names the handle throughout hover, press and drag.
 */
#include "xMeshLabelTransformWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformUndo.h"
#include "xMeshRotations.h"
#include "xPickLocators.h"
#include "xPrimitiveMeshes.h"
#include "xRayPick.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <QObject>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkConeSource.h>
#include <vtkDoubleArray.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The unit of the handle sizes and gaps, as a fraction of the object's handle scale: Place and
// Build multiply it by the scale, so all cones and spheres grow together.
constexpr double kBase = 0.2;
constexpr double kCentreFactor = 0.25;
constexpr double kRingThickness = 0.25;
// A factor on kRingThickness: at 1.0 the pick torus is given the same thickness value as the drawn
// ring, 0.25 times the scale.
constexpr double kTorusThickness = 1.0;
constexpr int kResolution = 50;
constexpr double kNormalCentre[3] = {0, 0, 1};
constexpr double kHighlight[3] = {1, 1, 0};
constexpr double kAxisColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Follows the last handle index: 3 rings (0-2), 6 translate cones (3-8), 6 pivot cones (9-14) and
// 6 scale spheres (15-20). The ranges in Highlight, StartDrag and MoveDrag rely on this layout.
constexpr int kObjectIndex = 21;
// Drags render after undo and redo.
constexpr int kRenderAfterUndo = 2;

// A prop drawn from a source through its own placement.
struct xHandle {
  // Places the handle relative to the pivot, in two stages: the filter bakes this transform into
  // the vertices, and the actor's user transform then carries the result into the world. Only this
  // one differs from handle to handle; the frame is shared, so moving the frame moves the whole
  // set.
  vtkSmartPointer<vtkTransform> transform = vtkSmartPointer<vtkTransform>::New();
  vtkSmartPointer<vtkTransformPolyDataFilter> filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  vtkSmartPointer<vtkPolyDataMapper> mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  vtkSmartPointer<vtkActor> actor = vtkSmartPointer<vtkActor>::New();

  void Build(vtkAlgorithmOutput* source, vtkTransform* frame, const double colour[3]) {
    filter->SetInputConnection(source);
    Finish(frame, colour);
  }
  // For meshes filled by hand instead of by a VTK source. The mesh is shared by reference, so
  // Place can refill it later without connecting the filter again.
  void BuildOnMesh(vtkPolyData* mesh, vtkTransform* frame, const double colour[3]) {
    filter->SetInputData(mesh);
    Finish(frame, colour);
  }
  // The common end of both Build variants; the filter's input has to be set by then, as this only
  // wires what comes after it. The frame pointer is kept by the actor, so later changes to the
  // frame show without another call.
  void Finish(vtkTransform* frame, const double colour[3]) {
    filter->SetTransform(transform);
    mapper->SetInputConnection(filter->GetOutputPort());
    actor->SetMapper(mapper);
    actor->SetUserTransform(frame);
    actor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
    SetHeadlightShader(actor);
  }
};

// The point of the plane (origin, normal) where the ray (start, direction) meets it; the start
// itself when the ray runs parallel to the plane.
void IntersectRayWithPlane(const double start[3], const double direction[3], const double origin[3],
                           const double normal[3], double out[3]) {
  // The direction need not have unit length, as t is measured in multiples of it. Example: start
  // (0,0,5), direction (0,0,-1), plane z = 2 with normal (0,0,1): denominator -1, dot of along and
  // normal -3, t = 3, result (0,0,2). A negative t is accepted too and gives a point behind the
  // start.
  const double denominator = vtkMath::Dot(direction, normal);
  // Written first so the parallel case already has its answer. For that reason out must not share
  // storage with origin, which is read afterwards.
  std::copy(start, start + 3, out);
  if (std::abs(denominator) < 1e-12) return;
  const double along[3] = {origin[0] - start[0], origin[1] - start[1], origin[2] - start[2]};
  const double t = vtkMath::Dot(along, normal) / denominator;
  for (int a = 0; a < 3; ++a) out[a] = start[a] + t * direction[a];
}

// Drops the point perpendicularly onto the plane. Dividing by the squared length lets the normal
// have any length: point (1,2,5), origin zero, normal (0,0,2) gives t = 10 / 4 = 2.5 and the
// result (1,2,0). A zero normal returns the point unchanged.
void ProjectOntoPlane(const double point[3], const double origin[3], const double normal[3], double out[3]) {
  const double v[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  const double n2 = vtkMath::Dot(normal, normal);
  const double t = n2 > 0 ? vtkMath::Dot(v, normal) / n2 : 0.0;
  for (int a = 0; a < 3; ++a) out[a] = point[a] - t * normal[a];
}

}  // namespace

// Holds the handles, the hover and the drag state; the widget's own methods check the view and the
// button, build the ray and then call in here.
class xMeshLabelTransformWidget::Impl {
 public:
  Impl(xMeshLabelTransformWidget* owner, xMeshLabel* object, int mode, int layer)
      : owner(owner), object(object), mode(mode), layer(layer) {}

  xMeshLabelTransformWidget* owner;
  // Not owned and may be null. The widget's destructor still calls into it, so a non-null object
  // has to outlive the widget.
  xMeshLabel* object;
  int mode;
  int layer;

  vtkNew<vtkSphereSource> centreSource;
  vtkNew<vtkPolyDataMapper> centreMapper;
  vtkNew<vtkActor> centreActor;
  // One mesh of each sort serves all three rings; only the handles' own transforms turn it onto
  // the different axes.
  vtkNew<vtkPolyData> dashedRing;
  vtkNew<vtkPolyData> torus;
  std::array<xHandle, 3> rings, pickRings;
  vtkNew<vtkConeSource> translateSource, pivotSource;
  vtkNew<vtkSphereSource> scaleSource;
  std::array<xHandle, 6> translateCones, pivotCones, scaleSpheres;
  vtkNew<vtkTransform> frame;
  vtkSmartPointer<vtkCallbackCommand> observer;
  // Needed by the destructor to take the observers off again.
  unsigned long transformTag = 0;
  unsigned long originTag = 0;

  // The pickable props in pick-index order; the body (index 21) only while it may be dragged.
  std::vector<vtkActor*> pickable;
  bool bodyPickable = false;
  xPickLocators locators;
  // World point of the nearest hit of the last Pick that hit something; a miss leaves the older
  // value in place, so read it only after a successful pick.
  double pickPosition[3] = {0, 0, 0};

  // Each is an index within its own group, not a pick index, with -1 for none. At most one of
  // these and objectHovered is set, because OnMouseMove calls ClearHover before Highlight.
  int hoveredRing = -1, hoveredTranslate = -1, hoveredPivot = -1, hoveredScale = -1;
  bool objectHovered = false;
  // The pick index that the current drag works on, -1 without a drag.
  int dragIndex = -1;
  bool dragging = false;
  // The undo record the current drag filed first: taking it back puts the object where the drag
  // found it.
  xUndoData* dragRecord = nullptr;
  // World point the drag has reached so far; each step measures from here and then moves it on.
  double lastPoint[3] = {0, 0, 0};
  double scale = 1.0;
  double ringRadius = 1.0;
  // World position of the pivot at the start of a scale drag, and below it the vector from there
  // to the grabbed point. Both stay fixed until the next scale drag starts.
  double scalePivot[3] = {0, 0, 0};
  double initialScale[3] = {0, 0, 0};

  void Build();
  void Place();
  void SetBodyPickable(bool on) { bodyPickable = on; }
  bool IsBodyPickable() const { return bodyPickable; }
  // The pick index under (x, y) of the view, or -1; the hit's world point in pickPosition.
  int Pick(const double start[3], const double direction[3], double reach);
  vtkActor* ActorOf(int index);
  void HandleCentre(double out[3]) const;
  // The axis line of handle j: its position and its pointing direction.
  void HandleLine(const xHandle& handle, double point[3], double direction[3]) const;
  void ClosestOnLine(const xHandle& handle, const double start[3], const double direction[3], double out[3]) const;
  bool ClearHover();
  bool Highlight(int index);
  void FileUndo(const char* name);
  bool StartDrag(int index, const double c[3], const double q[3], const double d[3]);
  void MoveDrag(const double c[3], const double q[3], const double d[3]);
  std::vector<vtkActor*> ShownActors();
  void Render() {
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
  }
};

// Runs once, from the constructor, and only wires pipelines and colours. Final sizes and positions
// depend on the object and are set by Place, so with a null object the handles exist but are never
// placed.
void xMeshLabelTransformWidget::Impl::Build() {
  centreSource->SetThetaResolution(kResolution);
  centreSource->SetPhiResolution(kResolution);
  centreMapper->SetInputConnection(centreSource->GetOutputPort());
  centreActor->SetMapper(centreMapper);
  centreActor->SetUserTransform(frame);
  centreActor->GetProperty()->SetColor(kNormalCentre[0], kNormalCentre[1], kNormalCentre[2]);
  centreActor->PickableOff();
  SetHeadlightShader(centreActor);

  for (int k = 0; k < 3; ++k) {
    rings[size_t(k)].BuildOnMesh(dashedRing, frame, kAxisColours[k]);
    pickRings[size_t(k)].BuildOnMesh(torus, frame, kAxisColours[k]);
    // The meshes lie in the xy plane: x and y turn onto their axes, z stays.
    for (auto* handle : {&rings[size_t(k)], &pickRings[size_t(k)]}) {
      if (k == 0) handle->transform->RotateY(90);
      if (k == 1) handle->transform->RotateX(90);
    }
  }
  // Sizes before the scaling in Place: a translate cone is 0.8 long with radius 0.15, a pivot cone
  // 0.4 long with radius 0.2.
  translateSource->SetHeight(4 * kBase);
  translateSource->SetRadius(0.75 * kBase);
  translateSource->SetResolution(kResolution);
  pivotSource->SetHeight(2 * kBase);
  pivotSource->SetRadius(kBase);
  pivotSource->SetResolution(kResolution);
  scaleSource->SetThetaResolution(25);
  scaleSource->SetPhiResolution(25);
  for (int j = 0; j < 6; ++j) {
    // Handles come in pairs per axis, so j / 2 gives the colour: 0 and 1 red, 2 and 3 green, 4 and
    // 5 blue.
    const double* colour = kAxisColours[j / 2];
    translateCones[size_t(j)].Build(translateSource->GetOutputPort(), frame, colour);
    pivotCones[size_t(j)].Build(pivotSource->GetOutputPort(), frame, colour);
    scaleSpheres[size_t(j)].Build(scaleSource->GetOutputPort(), frame, colour);
  }
  // The order of these four loops defines the pick indices. The tori go in instead of the drawn
  // rings: they take the hits, while the dashed rings are what the user sees.
  for (auto& ring : pickRings) pickable.push_back(ring.actor);
  for (auto& cone : translateCones) pickable.push_back(cone.actor);
  for (auto& cone : pivotCones) pickable.push_back(cone.actor);
  for (auto& sphere : scaleSpheres) pickable.push_back(sphere.actor);
}

// Rebuilds the shared frame and then every handle from the object's present state. It starts from
// identity each time, so nothing accumulates over the many calls during a drag.
void xMeshLabelTransformWidget::Impl::Place() {
  frame->Identity();
  // With PostMultiply each later call applies after the earlier ones, so the translation below is
  // in world axes and is not turned by the rotation.
  frame->PostMultiply();
  ExtractRotation(object->GetTransform(), frame);
  double origin[3];
  object->GetOrigin(origin);
  // The origin is stored in the object's own coordinates; the object's transform takes it to the
  // world, where the handles stand.
  object->GetTransform()->TransformPoint(origin, origin);
  frame->Translate(origin);

  object->GetHandleRadiusAndScale(ringRadius, scale);
  const double s = scale, R = ringRadius;
  centreSource->SetRadius(kCentreFactor * s);
  scaleSource->SetRadius(0.125 * s);
  MakeDashedRingMesh(dashedRing, float(R), float(kRingThickness * s), 0.05f, 100);
  MakeTorusMesh(torus, float(R), float(kTorusThickness * kRingThickness * s), 100);
  // The ring meshes have no source that would announce new parameters; the newer modification time
  // is what makes the filters run again.
  dashedRing->Modified();
  torus->Modified();

  for (int j = 0; j < 6; ++j) {
    vtkTransform* t = translateCones[size_t(j)].transform;
    t->Identity();
    t->PostMultiply();
    // VTK's cone points along +x and is centred on its middle. With scale s the factor 5 * kBase
    // is 1, so the translate cone reaches from R + 0.4s to R + 1.2s. The pivot cone is squeezed to
    // a length of 0.2s around R + 1.6s and the sphere sits at R + 2s, so the three do not overlap.
    t->Scale(5 * kBase * s, s, s);
    t->Translate(R + 4 * kBase * s, 0, 0);
    vtkTransform* p = pivotCones[size_t(j)].transform;
    p->Identity();
    p->PostMultiply();
    p->Scale(2.5 * kBase * s, s, s);
    p->Translate(R + 8 * kBase * s, 0, 0);
    vtkTransform* q = scaleSpheres[size_t(j)].transform;
    q->Identity();
    q->PostMultiply();
    q->Translate(R + 10 * kBase * s, 0, 0);
    // These turns come after the shift, so they swing the handle around the pivot onto its axis.
    // Even and odd j point opposite ways: 0 is +x, 1 is -x, 2 is +y, 3 is -y. RotateY(90) takes +x
    // to -z, so 4 is -z and 5 is +z.
    for (vtkTransform* each : {t, p, q}) {
      switch (j) {
        case 1: each->RotateY(180); break;
        case 2: each->RotateZ(90); break;
        case 3: each->RotateZ(-90); break;
        case 4: each->RotateY(90); break;
        case 5: each->RotateY(-90); break;
        default: break;
      }
    }
  }
  // Picks read the placed meshes at once.
  for (auto* group : {&rings, &pickRings})
    for (auto& handle : *group) handle.filter->Update();
  for (auto* group : {&translateCones, &pivotCones, &scaleSpheres})
    for (auto& handle : *group) handle.filter->Update();
}

// Null means nothing to pick at this index. The body needs no null check on the object, since
// bodyPickable is only ever turned on when there is one.
vtkActor* xMeshLabelTransformWidget::Impl::ActorOf(int index) {
  if (index >= 0 && index < int(pickable.size())) return pickable[size_t(index)];
  if (index == kObjectIndex && bodyPickable) return object->GetActor();
  return nullptr;
}

// Tests every visible candidate and keeps the smallest ray parameter t. With a cone at t = 12 and
// the body at t = 10 the body wins and the result is 21; at equal t the lower index stays, so a
// handle beats the body.
int xMeshLabelTransformWidget::Impl::Pick(const double start[3], const double direction[3], double reach) {
  int best = -1;
  double bestT = std::numeric_limits<double>::max();
  for (int index = 0; index <= kObjectIndex; ++index) {
    vtkActor* actor = ActorOf(index);
    if (!actor) continue;
    // A pick ring answers while its display ring shows; the others while they show.
    const bool shown = index < 3 ? rings[size_t(index)].actor->GetVisibility() != 0 : actor->GetVisibility() != 0;
    if (!shown) continue;
    // Brings the body's mapper up to date first, so the ray meets its present mesh and not the one
    // of the last render.
    if (index == kObjectIndex && actor->GetMapper()) actor->GetMapper()->Update();
    double t = 0, world[3];
    // A ray running along a triangle edge must still meet one of its triangles.
    if (!IntersectActorAlongRay(locators, actor, start, direction, reach, 1e-4 * scale, t, world) || t >= bestT)
      continue;
    bestT = t;
    best = index;
    std::copy(world, world + 3, pickPosition);
  }
  return best;
}

// The frame's own zero point in the world, which is the pivot as Place last computed it.
void xMeshLabelTransformWidget::Impl::HandleCentre(double out[3]) const {
  const double zero[3] = {0, 0, 0};
  frame->TransformPoint(zero, out);
}

// Handles are modelled along their local +x, so that vector taken through both transforms is the
// pointing direction. It must be normalized because the placement also scales: a pivot cone with s
// = 1 turns it into a vector of length 0.5.
void xMeshLabelTransformWidget::Impl::HandleLine(const xHandle& handle, double point[3], double direction[3]) const {
  const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0};
  handle.transform->TransformPoint(zero, point);
  frame->TransformPoint(point, point);
  handle.transform->TransformVector(x, direction);
  frame->TransformVector(direction, direction);
  vtkMath::Normalize(direction);
}

// Finds the point of the handle's axis nearest to the pointer's ray. Both are treated as infinite
// lines, with l1 and m1 just second points on them, so a drag can run past the cone's ends. As the
// result lies on the axis, differences between two results move along that axis only.
void xMeshLabelTransformWidget::Impl::ClosestOnLine(const xHandle& handle, const double start[3],
                                                    const double direction[3], double out[3]) const {
  double l0[3], axis[3];
  HandleLine(handle, l0, axis);
  double l1[3] = {l0[0] + axis[0], l0[1] + axis[1], l0[2] + axis[2]};
  double m0[3] = {start[0], start[1], start[2]};
  double m1[3] = {start[0] + direction[0], start[1] + direction[1], start[2] + direction[2]};
  double onRay[3], t1 = 0, t2 = 0;
  vtkLine::DistanceBetweenLines(l0, l1, m0, m1, out, onRay, t1, t2);
}

// Puts back the normal colours and returns whether anything was lit, so that callers render only
// on a change.
bool xMeshLabelTransformWidget::Impl::ClearHover() {
  bool changed = false;
  auto restore = [&](int& hovered, std::array<xHandle, 6>& handles) {
    if (hovered < 0) return;
    const double* colour = kAxisColours[hovered / 2];
    handles[size_t(hovered)].actor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
    hovered = -1;
    changed = true;
  };
  if (hoveredRing >= 0) {
    const double* colour = kAxisColours[hoveredRing];
    rings[size_t(hoveredRing)].actor->GetProperty()->SetColor(colour[0], colour[1], colour[2]);
    hoveredRing = -1;
    changed = true;
  }
  restore(hoveredTranslate, translateCones);
  restore(hoveredPivot, pivotCones);
  restore(hoveredScale, scaleSpheres);
  if (objectHovered) {
    centreActor->GetProperty()->SetColor(kNormalCentre[0], kNormalCentre[1], kNormalCentre[2]);
    objectHovered = false;
    changed = true;
  }
  return changed;
}

// Splits the pick index into group and member: index 11 becomes hoveredPivot 2. It does not
// unlight the previous handle, so ClearHover has to come first. A miss (-1) lights nothing and
// returns false.
bool xMeshLabelTransformWidget::Impl::Highlight(int index) {
  auto light = [](vtkActor* actor) { actor->GetProperty()->SetColor(kHighlight[0], kHighlight[1], kHighlight[2]); };
  if (index >= 0 && index < 3) {
    hoveredRing = index;
    light(rings[size_t(index)].actor);
  } else if (index >= 3 && index < 9) {
    hoveredTranslate = index - 3;
    light(translateCones[size_t(hoveredTranslate)].actor);
  } else if (index >= 9 && index < 15) {
    hoveredPivot = index - 9;
    light(pivotCones[size_t(hoveredPivot)].actor);
  } else if (index >= 15 && index < 21) {
    hoveredScale = index - 15;
    light(scaleSpheres[size_t(hoveredScale)].actor);
  } else if (index == kObjectIndex) {
    objectHovered = true;
    light(centreActor);
  } else {
    return false;
  }
  return true;
}

// Has to run before the object is changed, as the record is made from its present state.
void xMeshLabelTransformWidget::Impl::FileUndo(const char* name) {
  // Cleared first, so without an undo manager no record of an earlier drag stays behind to be
  // taken back.
  dragRecord = nullptr;
  if (xUndoManager* undo = GetUndoManager()) {
    // The unique pointer lets go of the record because the undo manager is handed it next;
    // dragRecord only remembers which one it was.
    dragRecord = xMeshLabelTransformUndo::Make(object).release();
    undo->AddUndoGroup(object, dragRecord, name, kRenderAfterUndo);
  }
}

// Takes the pick index, the pivot c, and the pointer's ray from q along d. It changes nothing on
// the object: it stores the grabbed point, files the undo record and marks the drag as running. An
// index outside 0 to 21 returns false before any state is set.
bool xMeshLabelTransformWidget::Impl::StartDrag(int index, const double c[3], const double q[3], const double d[3]) {
  if (index >= 0 && index < 3) {
    double a[3] = {0, 0, 0};
    a[index] = 1;
    frame->TransformVector(a, a);
    vtkMath::Normalize(a);
    // At a right angle between ray and ring axis the ring is seen edge-on. The tolerance of 0.01
    // radian is about 0.57 degrees; within it the ray would meet the plane very far away or not at
    // all.
    const double angle = vtkMath::AngleBetweenVectors(d, a);
    double start[3];
    // Seen edge-on the ring's plane holds the ray: start from the point picked on the ring.
    if (std::abs(angle - vtkMath::Pi() / 2) < 0.01)
      std::copy(pickPosition, pickPosition + 3, start);
    else
      IntersectRayWithPlane(q, d, c, a, start);
    // A point picked on the torus may lie off the ring's middle plane, so it is brought into it;
    // the turn in MoveDrag needs both of its vectors there.
    ProjectOntoPlane(start, c, a, lastPoint);
    FileUndo("Rotate");
  } else if (index >= 3 && index < 9) {
    ClosestOnLine(translateCones[size_t(index - 3)], q, d, lastPoint);
    FileUndo("Translate");
  } else if (index >= 9 && index < 15) {
    ClosestOnLine(pivotCones[size_t(index - 9)], q, d, lastPoint);
    FileUndo("Translate Origin");
  } else if (index >= 15 && index < 21) {
    ClosestOnLine(scaleSpheres[size_t(index - 15)], q, d, lastPoint);
    std::copy(c, c + 3, scalePivot);
    for (int i = 0; i < 3; ++i) initialScale[i] = lastPoint[i] - c[i];
    FileUndo("Scale");
  } else if (index == kObjectIndex) {
    // The body slides in the plane through the pivot that is perpendicular to the ray.
    IntersectRayWithPlane(q, d, c, d, lastPoint);
    FileUndo("Translate");
  } else {
    return false;
  }
  dragIndex = index;
  dragging = true;
  // Called after the undo group is filed, so the owner finds it already there.
  if (owner->onDragStarted) owner->onDragStarted();
  return true;
}

// Applies one step from lastPoint to the present ray. The parameters are those of StartDrag, with
// c computed afresh for each motion. T is local to this call, so the callbacks must not keep the
// pointer.
void xMeshLabelTransformWidget::Impl::MoveDrag(const double c[3], const double q[3], const double d[3]) {
  const int index = dragIndex;
  vtkNew<vtkTransform> T;
  T->PostMultiply();
  double p[3];
  if (index >= 0 && index < 3) {
    double a[3] = {0, 0, 0};
    a[index] = 1;
    frame->TransformVector(a, a);
    vtkMath::Normalize(a);
    double onView[3];
    // Uses a plane through the last point facing the ray, not the ring's own plane, so a ring seen
    // edge-on can still be turned. The point found is then projected into the ring's plane.
    IntersectRayWithPlane(q, d, lastPoint, d, onView);
    ProjectOntoPlane(onView, c, a, p);
    const double from[3] = {lastPoint[0] - c[0], lastPoint[1] - c[1], lastPoint[2] - c[2]};
    const double to[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
    // Moves the pivot to zero, turns, and moves it back; without the two shifts the object would
    // swing around the world's origin.
    T->Translate(-c[0], -c[1], -c[2]);
    RotationBetweenVectors(from, to, T);
    T->Translate(c);
    // The point is turned with the object instead of being set to p, so it keeps its distance from
    // the pivot. Relative to c, with the last point at (1,0,0) and p at (0,3,0), a quarter turn
    // leaves it at (0,1,0).
    T->TransformPoint(lastPoint, lastPoint);
    object->ConcatenateTransform(T->GetMatrix(), 2);
    if (owner->onTransformed) owner->onTransformed(T);
  } else if (index >= 3 && index < 9) {
    ClosestOnLine(translateCones[size_t(index - 3)], q, d, p);
    T->Translate(p[0] - lastPoint[0], p[1] - lastPoint[1], p[2] - lastPoint[2]);
    std::copy(p, p + 3, lastPoint);
    object->ConcatenateTransform(T->GetMatrix(), 2);
    if (owner->onTransformed) owner->onTransformed(T);
  } else if (index >= 9 && index < 15) {
    ClosestOnLine(pivotCones[size_t(index - 9)], q, d, p);
    double moved[3];
    // Shifts the pivot in world space, then takes it back into the object's own coordinates, in
    // which the origin is stored. The object's transform stays as it is, so neither onTransformed
    // nor onScaled is called.
    for (int i = 0; i < 3; ++i) moved[i] = c[i] + p[i] - lastPoint[i];
    std::copy(p, p + 3, lastPoint);
    object->GetTransformInv()->TransformPoint(moved, moved);
    object->SetOrigin(moved);
  } else if (index >= 15 && index < 21) {
    ClosestOnLine(scaleSpheres[size_t(index - 15)], q, d, p);
    const double step[3] = {p[0] - lastPoint[0], p[1] - lastPoint[1], p[2] - lastPoint[2]};
    const double outward[3] = {lastPoint[0] - scalePivot[0], lastPoint[1] - scalePivot[1],
                               lastPoint[2] - scalePivot[2]};
    const double g = vtkMath::Norm(step);
    const double t = vtkMath::Norm(initialScale);
    // The step and the outward vector both lie on the handle's axis, so their angle is close to
    // either zero or pi: growing or shrinking. On the first step, with a grab distance t of 2,
    // moving 0.5 outwards gives v = 1.25 and 0.5 inwards gives 0.75.
    const double u = vtkMath::AngleBetweenVectors(step, outward) <= 1e-5 ? 1.0 : -1.0;
    const double v = t > 0 ? std::abs((t + u * g) / t) : 0.0;
    // A factor of zero would flatten the object for good.
    if (v > 2.220446049250313e-16) {
      T->Translate(-scalePivot[0], -scalePivot[1], -scalePivot[2]);
      T->Scale(v, v, v);
      T->Translate(scalePivot);
      if (owner->onScaled) owner->onScaled(T, 0);
      object->ConcatenateTransform(T->GetMatrix(), 2);
      // Advances only when the step was applied; after a skipped one the next motion measures from
      // the old point.
      std::copy(p, p + 3, lastPoint);
    }
  } else if (index == kObjectIndex) {
    // The plane goes through the last point, so the body follows the pointer without a jump in
    // depth.
    IntersectRayWithPlane(q, d, lastPoint, d, p);
    T->Translate(p[0] - lastPoint[0], p[1] - lastPoint[1], p[2] - lastPoint[2]);
    std::copy(p, p + 3, lastPoint);
    object->ConcatenateTransform(T->GetMatrix(), 2);
    if (owner->onTransformed) owner->onTransformed(T);
  }
}

// The props that go into the views, hidden ones included. The pick tori are left out, as they
// serve picking only, and so is the object's actor, which does not belong to the widget.
std::vector<vtkActor*> xMeshLabelTransformWidget::Impl::ShownActors() {
  std::vector<vtkActor*> actors{centreActor};
  for (auto& ring : rings) actors.push_back(ring.actor);
  for (auto* group : {&translateCones, &pivotCones, &scaleSpheres})
    for (auto& handle : *group) actors.push_back(handle.actor);
  return actors;
}

// ---- the widget ------------------------------------------------------------------------------

xMeshLabelTransformWidget::xMeshLabelTransformWidget(xMeshLabel* object, int mode, int layer)
    : impl(std::make_unique<Impl>(this, object, mode, layer)) {
  impl->Build();
  if (object) {
    impl->observer = vtkSmartPointer<vtkCallbackCommand>::New();
    // The observer holds a bare pointer to the widget, which is why the destructor has to remove
    // it from both the transform and the origin array.
    impl->observer->SetClientData(this);
    impl->observer->SetCallback([](vtkObject*, unsigned long, void* self, void*) {
      static_cast<xMeshLabelTransformWidget*>(self)->UpdateHandles();
    });
    impl->transformTag = object->GetTransform()->AddObserver(vtkCommand::ModifiedEvent, impl->observer);
    impl->originTag = object->GetOriginArray()->AddObserver(vtkCommand::ModifiedEvent, impl->observer);
    impl->SetBodyPickable((mode == 0 || mode == 2) && object->GetOpacity() == 1.0);
    object->SetOpacityListener([this](double opacity) { impl->SetBodyPickable(opacity == 1.0); });
  }
  Show();
  // The observers report later changes only, so the first placement is asked for here.
  UpdateHandles();
}

// Detaches from the object before the members go, so no later change of the object can call into a
// dead widget, and then takes the props out of the views.
xMeshLabelTransformWidget::~xMeshLabelTransformWidget() {
  if (xMeshLabel* object = impl->object) {
    object->SetOpacityListener(nullptr);
    object->GetTransform()->RemoveObserver(impl->transformTag);
    object->GetOriginArray()->RemoveObserver(impl->originTag);
  }
  if (xViewLayout* layout = GetViewLayout())
    for (vtkActor* actor : impl->ShownActors()) layout->RemovePropFromAllViews(actor);
}

xMeshLabel* xMeshLabelTransformWidget::GetObject() const { return impl->object; }

void xMeshLabelTransformWidget::UpdateHandles() {
  if (impl->object) impl->Place();
}

void xMeshLabelTransformWidget::ResetPivot() {
  xMeshLabel* object = impl->object;
  if (!object) return;
  // A drag in progress keeps its own record to be cancelled by.
  xUndoData* drag = impl->dragRecord;
  impl->FileUndo("Reset pivot");
  impl->dragRecord = drag;
  // Stays zero for a missing or empty mesh, which puts the pivot at the zero point of the object's
  // own coordinates.
  double bounds[6] = {0, 0, 0, 0, 0, 0};
  if (object->GetMesh() && object->GetMesh()->GetNumberOfPoints() > 0) object->GetMesh()->GetBounds(bounds);
  // Mesh bounds are already in the coordinates SetOrigin takes, so no inverse transform is needed
  // as it is for a pivot drag. Bounds from 2 to 6 along x give 4.
  const double centre[3] = {0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5])};
  object->SetOrigin(centre);
  impl->Render();
}

bool xMeshLabelTransformWidget::IsDragging() const { return impl->dragging; }
QString xMeshLabelTransformWidget::GetTitle() const { return QObject::tr("Transform"); }

bool xMeshLabelTransformWidget::HitTest(int x, int y, int, xViewWidget* view, xWidgetHit* record) {
  if (!record || !view || view->GetKind() != 0 || !IsEnabled() || !GetDocument() || !impl->object) return false;
  vtkRenderer* renderer = view->GetRenderer(impl->layer == 1);
  if (!renderer || !renderer->GetActiveCamera()) return false;
  double c[3], q[3], d[3];
  impl->HandleCentre(c);
  ComputeWorldPointFromDisplay(renderer, x, y, c, d, q);
  vtkMath::Normalize(d);
  // The length of ray to test grows with the camera's distance, so handles stay reachable when
  // zoomed out: distance 200 and ring radius 20 give 3200.
  const double reach = 10.0 * (renderer->GetActiveCamera()->GetDistance() + impl->ringRadius + 100.0);
  // A miss offers nothing and answers with what the record already holds, so an earlier
  // candidate's hit is kept.
  if (impl->Pick(q, d, reach) < 0) return record->hit;
  const double* eye = renderer->GetActiveCamera()->GetPosition();
  const double* p = impl->pickPosition;
  // Measured from the camera, not from the ray's start, which gives competing manipulators a
  // common measure.
  const double distance = std::sqrt(vtkMath::Distance2BetweenPoints(p, eye));
  return record->Offer(distance, p, this);
}

// With the button held the hover must stay, because OnMouseMove picks the drag's target from it.
void xMeshLabelTransformWidget::ClearHover() {
  if (!leftPressed && impl->ClearHover()) impl->Render();
}

// Serves three phases: with the button up it only updates the hover; with it down the first
// successful call starts a drag, and later ones move it. True means the motion was used.
bool xMeshLabelTransformWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* view, xWidgetHit* hit) {
  if (!view || view->GetKind() != 0 || !IsEnabled() || !GetDocument() || !impl->object) return false;
  vtkRenderer* renderer = view->GetRenderer(impl->layer == 1);
  if (!renderer || !renderer->GetActiveCamera()) return false;
  // Only a record won by another manipulator counts: a host handing on its own election's record
  // (the host the owner) leaves this one to pick for itself.
  if (!leftPressed && hit && hit->owner != this && dynamic_cast<xMeshLabelTransformWidget*>(hit->owner)) {
    // Another manipulator is nearer under the pointer: nothing of this one stays lit.
    if (impl->ClearHover()) impl->Render();
    return false;
  }
  double c[3], q[3], d[3];
  impl->HandleCentre(c);
  ComputeWorldPointFromDisplay(renderer, x, y, c, d, q);
  vtkMath::Normalize(d);
  const double reach = 10.0 * (renderer->GetActiveCamera()->GetDistance() + impl->ringRadius + 100.0);

  if (leftPressed) {
    if (!impl->dragging) {
      const int index = impl->Pick(q, d, reach);
      // Turns the hover back into a pick index by adding the start of its group: hoveredScale 2
      // becomes 17.
      const int hovered = impl->hoveredRing >= 0         ? impl->hoveredRing
                          : impl->hoveredTranslate >= 0 ? 3 + impl->hoveredTranslate
                          : impl->hoveredPivot >= 0     ? 9 + impl->hoveredPivot
                          : impl->hoveredScale >= 0     ? 15 + impl->hoveredScale
                          : impl->objectHovered         ? kObjectIndex
                                                        : -1;
      // The drag works on what was hovered at the press; a press straight on a handle (no
      // motion before it) takes the handle under the pointer.
      const int target = hovered >= 0 ? hovered : index;
      if (target < 0 || !impl->StartDrag(target, c, q, d)) return false;
    } else {
      // No pick here: once grabbed, the handle follows even when the pointer leaves it.
      impl->MoveDrag(c, q, d);
    }
    impl->Render();
    return true;
  }

  const int index = impl->Pick(q, d, reach);
  const bool cleared = impl->ClearHover();
  const bool lit = impl->Highlight(index);
  // Only a handle claims the motion. Hovering the body lights the centre ball but still returns
  // false.
  if (index >= 0 && index < kObjectIndex) {
    impl->Render();
    return true;
  }
  if (cleared || lit) impl->Render();
  return false;
}

bool xMeshLabelTransformWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set first, so the call below takes the drag path. The drag, undo group included, therefore
  // begins at the press and not at the first motion.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xMeshLabelTransformWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  // Cleared before the call below, which then only refreshes the hover: the release adds no step
  // of its own, and the object stays where the last motion left it.
  leftPressed = false;
  if (IsEnabled() && OnMouseMove(x, y, x, y, modifiers, view, nullptr)) impl->Render();
  impl->dragging = false;
  impl->dragIndex = -1;
  // Only the reference is dropped and the record stays in the history, so a camera motion after
  // the release cannot take a finished drag back.
  impl->dragRecord = nullptr;
  return false;
}

// Hidden handles cannot be picked either, since Pick checks visibility, for a torus that of its
// drawn ring.
void xMeshLabelTransformWidget::Hide() {
  for (vtkActor* actor : impl->ShownActors()) actor->VisibilityOff();
}

void xMeshLabelTransformWidget::Show() {
  impl->centreActor->VisibilityOn();
  for (auto& ring : impl->rings) ring.actor->VisibilityOn();
  const int mode = impl->mode;
  if (mode == 0) {
    const int kind = impl->object ? impl->object->GetKind() : -1;
    // The scale spheres show for these three kinds only; a null object counts as -1 and gets none.
    const bool scales = kind == 2 || kind == 23 || kind == 24;
    for (auto& cone : impl->translateCones) cone.actor->VisibilityOn();
    for (auto& cone : impl->pivotCones) cone.actor->VisibilityOn();
    for (auto& sphere : impl->scaleSpheres) sphere.actor->SetVisibility(scales);
  } else if (mode == 1 || mode == 2) {
    for (auto* group : {&impl->translateCones, &impl->pivotCones, &impl->scaleSpheres})
      for (auto& handle : *group) handle.actor->VisibilityOff();
  }
}

void xMeshLabelTransformWidget::OnViewEvent(xViewWidget* view, int code) {
  if (code != 2 || !view || view->GetKind() != 0) return;
  // Adds hidden props as well, so a later Show only has to switch their visibility.
  for (vtkActor* actor : impl->ShownActors()) view->AddPropPlain(actor, impl->layer);
}

bool xMeshLabelTransformWidget::OnCameraInteraction(xViewWidget*) {
  // Until the next press the pointer only hovers.
  leftPressed = false;
  const bool cancelled = impl->dragging;
  impl->dragging = false;
  impl->dragIndex = -1;
  // The drag state is emptied before the callback runs, so an owner asking IsDragging from there
  // already gets false. The record is kept in a local until the owner is done.
  xUndoData* record = std::exchange(impl->dragRecord, nullptr);
  // Without a drag nothing is undone or rendered, but the button still counts as released.
  if (!cancelled) return false;
  if (onDragCancelled) onDragCancelled();
  // The drag's own record undoes it and leaves the history; its emptied group goes with it.
  if (record)
    if (xUndoManager* undo = GetUndoManager()) undo->RemoveRecord(record, true);
  impl->Render();
  return true;
}
