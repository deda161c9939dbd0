/*
 * Shades each point of a surface by whether a ray from it along the arrow leaves the surface's box
 * without a hit. SetInput reads the actor's matrix, the bone type and the render window as they
 * are at that moment, so their setters come first; it then places the arrow, builds the locators
 * and calls UpdateShadow. UpdateShadow splits the points among threads that run Shade;
 * SetDirection and the end of a drag lead there too once the direction has changed. The arrow
 * lives in world coordinates, the rays in the surface's own frame, and InverseActorTransform leads
 * from one to the other.
 */
#include "xUndercut.h"

#include "ErrorReporting.h"
#include "VectorFunctions.h"
#include "xVectorRepresentation.h"
#include "xVectorWidget.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCellLocator.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiThreader.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWidgetEvent.h>
#include <vtkWidgetEventTranslator.h>

#include <algorithm>
#include <cmath>
#include <limits>

vtkStandardNewMacro(xUndercut);

namespace {

constexpr unsigned char kReachable = 225;
constexpr unsigned char kHidden = 25;
// Distance, in the surface's own units, by which a ray starts off its point, so that the cells
// meeting at that point do not count as hiding it.
constexpr double kRayStart = 0.1;
constexpr double kSameDirection = 2.220446049250313e-16;

// Unit vector from a to b; a zero-length difference is left as it is.
void UnitFromTo(const double a[3], const double b[3], double d[3]) {
  for (int i = 0; i < 3; ++i) d[i] = b[i] - a[i];
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length > 0.0)
    for (int i = 0; i < 3; ++i) d[i] /= length;
}

// Compares component by component with an absolute tolerance, so callers pass vectors of equal
// length, not merely of equal direction.
bool Unchanged(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) >= kSameDirection) return false;
  return true;
}

// Lives on UpdateShadow's stack while the workers read it through a plain pointer; that holds
// because SingleMethodExecute returns only after they have finished.
struct ShadeJob {
  const xUndercut* undercut;
  vtkPolyData* surface;
  unsigned char* shadow;
  void (*run)(const ShadeJob&, int, int);
};

}  // namespace

xUndercut::xUndercut() {
  VectorWidget = xVectorWidget::New();
  vtkNew<vtkCallbackCommand> end;
  // The callback gets an uncounted pointer to this object, so the destructor has to remove the
  // observer before the object is gone.
  end->SetClientData(this);
  end->SetCallback(&xUndercut::OnEndInteraction);
  VectorWidget->AddObserver(vtkCommand::EndInteractionEvent, end, 0.0f);
  // The arrow is dragged with the right button; left and middle presses go to the camera.
  vtkWidgetEventTranslator* translator = VectorWidget->GetEventTranslator();
  translator->RemoveTranslation(vtkCommand::LeftButtonPressEvent);
  translator->RemoveTranslation(vtkCommand::MiddleButtonPressEvent);
  translator->RemoveTranslation(vtkCommand::RightButtonPressEvent);
  translator->SetTranslation(vtkCommand::RightButtonPressEvent, vtkWidgetEvent::Select);
  translator->RemoveTranslation(vtkCommand::RightButtonReleaseEvent);
  translator->SetTranslation(vtkCommand::RightButtonReleaseEvent, vtkWidgetEvent::EndSelect);
}

xUndercut::~xUndercut() {
  VectorWidget->SetEnabled(0);
  VectorWidget->RemoveAllObservers();
  VectorWidget->Delete();
  Locators->RemoveAllItems();
  if (Actor) Actor->UnRegister(this);
  if (RenderWindow) RenderWindow->UnRegister(this);
}

void xUndercut::PrintSelf(ostream& os, vtkIndent indent) { vtkObject::PrintSelf(os, indent); }

vtkRenderWindow* xUndercut::GetRenderWindow() { return RenderWindow; }
vtkActor* xUndercut::GetActor() { return Actor; }
int xUndercut::GetBoneType() { return BoneType; }

void xUndercut::SetBoneType(int type) {
  if (BoneType == type) return;
  BoneType = type;
  Modified();
}

// SetInput is where the actor's matrix is read, so a new actor or a later move takes effect with
// the next SetInput.
void xUndercut::SetActor(vtkActor* actor) {
  if (Actor == actor) return;
  if (actor) actor->Register(this);
  if (Actor) Actor->UnRegister(this);
  Actor = actor;
  Modified();
}

void xUndercut::SetRenderWindow(vtkRenderWindow* window) {
  if (RenderWindow == window) return;
  if (window) window->Register(this);
  if (RenderWindow) RenderWindow->UnRegister(this);
  RenderWindow = window;
  Modified();
}

vtkPolyData* xUndercut::GetSurface() const {
  return Input ? vtkPolyData::SafeDownCast(Input->GetOutputDataObject(0)) : nullptr;
}

void xUndercut::SetInput(vtkAlgorithm* input) {
  Input = input;
  // A null input only clears the pointer: the arrow, locators and boxes stay as they were.
  if (!Input) return;
  Input->Update();
  vtkPolyData* surface = GetSurface();
  if (!surface) return;
  vtkNew<vtkMatrix4x4> placement;
  // Without an actor the matrix stays the identity, and world and surface coordinates agree.
  if (Actor) placement->DeepCopy(Actor->GetMatrix());
  ActorTransform->SetMatrix(placement);
  InverseActorTransform->SetMatrix(placement);
  InverseActorTransform->Inverse();

  vtkNew<vtkTransformFilter> world;
  world->SetInputConnection(Input->GetOutputPort(0));
  world->SetTransform(ActorTransform);
  world->Update();
  double bounds[6];
  world->GetOutput()->GetBounds(bounds);
  Bounds.Reset();
  Bounds.SetBounds(bounds);
  OwnBounds.Reset();
  OwnBounds.SetBounds(surface->GetBounds());

  double c[3];
  Bounds.GetCenter(c);
  // The arrow is twice as long as the surface is high: for world z from 10 to 30 the centre is 20
  // and h is 20, so its ends lie at z 0 and 40.
  const double h = bounds[5] - bounds[4];
  const double below[3] = {c[0], c[1], c[2] - h};
  const double above[3] = {c[0], c[1], c[2] + h};
  // The arrow points up over a maxilla and down over a mandible; the model page reverses it.
  const bool up = (BoneType == -1) == ShowShadow;
  vtkLineRepresentation* arrow = VectorWidget->GetLineRepresentation();
  // With ShowShadow set, type -1 points up and type 1 down; with it cleared the two swap. Another
  // type, such as the initial 0, leaves the arrow where it was.
  if (BoneType == -1 || BoneType == 1) {
    arrow->SetPoint1WorldPosition(const_cast<double*>(up ? below : above));
    arrow->SetPoint2WorldPosition(const_cast<double*>(up ? above : below));
  }

  Locators->RemoveAllItems();
  const int threads = vtkMultiThreader::GetGlobalDefaultNumberOfThreads();
  for (int k = 0; k < threads; ++k) {
    vtkNew<vtkCellLocator> locator;
    locator->SetDataSet(surface);
    locator->SetNumberOfCellsPerNode(8);
    locator->CacheCellBoundsOn();
    locator->BuildLocator();
    Locators->AddItem(locator);
  }

  // Without a view's interactor the arrow is geometry only (nothing to drag it with).
  if (RenderWindow && RenderWindow->GetInteractor()) {
    VectorWidget->SetInteractor(RenderWindow->GetInteractor());
    VectorWidget->SetEnabled(1);
  }
  if (ShowShadow) UpdateShadow();
}

void xUndercut::SetDirection(const double v[3]) {
  vtkLineRepresentation* arrow = VectorWidget->GetLineRepresentation();
  double p1[3], p2[3];
  arrow->GetPoint1WorldPosition(p1);
  arrow->GetPoint2WorldPosition(p2);
  double u[3] = {v[0], v[1], v[2]};
  const double n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (n > 0.0)
    for (double& c : u) c /= n;
  const double length = std::sqrt(vtkMath::Distance2BetweenPoints(p1, p2));
  const double now[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const double wanted[3] = {u[0] * length, u[1] * length, u[2] * length};
  // Both vectors carry the arrow's length, so only a turn gets past here. For v = (0, 0, -2) and a
  // length of 40, wanted is (0, 0, -40).
  if (Unchanged(now, wanted)) return;
  double tip[3] = {p1[0] + wanted[0], p1[1] + wanted[1], p1[2] + wanted[2]};
  arrow->SetPoint2WorldPosition(tip);
  UpdateShadow();
}

void xUndercut::GetDirection(double direction[3], double tip[3]) {
  vtkLineRepresentation* arrow = VectorWidget->GetLineRepresentation();
  double p1[3];
  arrow->GetPoint1WorldPosition(p1);
  arrow->GetPoint2WorldPosition(Tip);
  // The members are refreshed even when both targets are null, which is how UpdateShadow uses this
  // method.
  for (int i = 0; i < 3; ++i) Direction[i] = Tip[i] - p1[i];
  Normalize(Direction);
  if (direction) std::copy(Direction, Direction + 3, direction);
  if (tip) std::copy(Tip, Tip + 3, tip);
}

void xUndercut::UpdateShadow() {
  GetDirection(nullptr, nullptr);
  vtkPolyData* surface = GetSurface();
  if (!surface) return;
  if (!surface->GetPointData()->GetNormals()) {
    CatchException(QStringLiteral("Error: missing normals!"));
    return;
  }
  const vtkIdType n = surface->GetNumberOfPoints();
  vtkNew<vtkUnsignedCharArray> shadow;
  shadow->SetName("Shadow");
  shadow->SetNumberOfComponents(1);
  shadow->SetNumberOfTuples(n);
  // An array of the same name is replaced, so repeated calls do not pile up arrays.
  surface->GetPointData()->AddArray(shadow);
  surface->GetPointData()->SetActiveScalars("Shadow");

  ShadeJob job{this, surface, shadow->GetPointer(0),
               [](const ShadeJob& j, int k, int threads) { j.undercut->Shade(k, threads, j.surface, j.shadow); }};
  vtkNew<vtkMultiThreader> threader;
  // Shade picks its locator by thread number, so there must not be more threads than locators: a
  // default of 16 with 8 locators gives 8.
  const int threads = std::max(1, std::min(vtkMultiThreader::GetGlobalDefaultNumberOfThreads(),
                                           Locators->GetNumberOfItems()));
  threader->SetNumberOfThreads(threads);
  threader->SetSingleMethod(
      [](void* info) -> VTK_THREAD_RETURN_TYPE {
        auto* thread = static_cast<vtkMultiThreader::ThreadInfo*>(info);
        const auto* j = static_cast<const ShadeJob*>(thread->UserData);
        j->run(*j, thread->ThreadID, thread->NumberOfThreads);
        return VTK_THREAD_RETURN_VALUE;
      },
      &job);
  threader->SingleMethodExecute();
  // The workers wrote through a raw pointer, which VTK does not notice; without these calls the
  // view could keep showing the old colours.
  shadow->Modified();
  surface->GetPointData()->Modified();
  surface->Modified();
}

void xUndercut::Shade(int thread, int threads, vtkPolyData* surface, unsigned char* shadow) const {
  auto* locator = vtkCellLocator::SafeDownCast(Locators->GetItemAsObject(thread));
  vtkDataArray* normals = surface->GetPointData()->GetNormals();
  if (!locator || !normals) return;
  vtkLineRepresentation* arrow = VectorWidget->GetLineRepresentation();
  double w1[3], w2[3], p1[3], p2[3], d[3];
  arrow->GetPoint1WorldPosition(w1);
  arrow->GetPoint2WorldPosition(w2);
  InverseActorTransform->TransformPoint(w1, p1);
  InverseActorTransform->TransformPoint(w2, p2);
  UnitFromTo(p1, p2, d);
  // The rays run in the surface's own frame, so they leave through its own box: the world box
  // of a moved scan would end them short of what hides a point.
  double bounds[6];
  OwnBounds.GetBounds(bounds);
  double exit[3];
  // The corner of the box that lies ahead along d; each axis contributes the face the ray moves
  // towards.
  for (int a = 0; a < 3; ++a) exit[a] = d[a] < 0.0 ? bounds[2 * a] : bounds[2 * a + 1];

  const vtkIdType n = surface->GetNumberOfPoints();
  // Consecutive shares without gap or overlap, so no two threads write the same byte: 10 points on
  // 3 threads give 0-2, 3-5 and 6-9. The cast comes first so that the product is formed in
  // vtkIdType.
  const vtkIdType first = static_cast<vtkIdType>(thread) * n / threads;
  const vtkIdType last = static_cast<vtkIdType>(thread + 1) * n / threads - 1;
  for (vtkIdType i = last; i >= first; --i) {
    double p[3], m[3];
    surface->GetPoint(i, p);
    normals->GetTuple(i, m);
    // A normal against the arrow settles the point without a ray. One at a right angle (product 0)
    // still takes the ray test.
    if (m[0] * d[0] + m[1] * d[1] + m[2] * d[2] < 0.0) {
      shadow[i] = kHidden;
      continue;
    }
    // The nearest face ahead ends the ray. For d = (0, 0, 1), a point at z 4 and a box top at 10,
    // t is 6 and the ray runs from z 4.1 to 10.1.
    double t = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a)
      if (d[a] != 0.0) t = std::min(t, std::abs((p[a] - exit[a]) / d[a]));
    // Reached when d is zero, as for an arrow without length: no axis gave a distance.
    if (!std::isfinite(t)) t = 0.0;
    double s[3], e[3];
    for (int a = 0; a < 3; ++a) {
      s[a] = p[a] + kRayStart * d[a];
      e[a] = s[a] + t * d[a];
    }
    double hitT = 0.0, hit[3], pcoords[3];
    int subId = 0;
    shadow[i] = locator->IntersectWithLine(s, e, 0.0, hitT, hit, pcoords, subId) ? kHidden : kReachable;
  }
}

void xUndercut::OnEndInteraction(vtkObject*, unsigned long, void* client, void*) {
  static_cast<xUndercut*>(client)->EndOfDrag();
}

// Turns keep the length the arrow had when the drag began. With the tail at the origin and a start
// tip of (0, 0, 10), a drag to (12, 0, 16) puts the tip at (6, 0, 8) and shades again; a drag to
// (0, 0, 15) returns early and keeps the new length.
void xUndercut::EndOfDrag() {
  if (!ShowShadow) return;
  // The cast relies on xVectorWidget's constructor, which installs an xVectorRepresentation.
  auto* arrow = static_cast<xVectorRepresentation*>(VectorWidget->GetLineRepresentation());
  double p1[3], p2[3], d[3], q[3];
  arrow->GetPoint1WorldPosition(p1);
  arrow->GetPoint2WorldPosition(p2);
  UnitFromTo(p1, p2, d);
  arrow->GetStartP2(q);
  const double w[3] = {q[0] - p1[0], q[1] - p1[1], q[2] - p1[2]};
  const double length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  const double along[3] = {d[0] * length, d[1] * length, d[2] * length};
  // A drag along the line only changes the arrow's length.
  if (Unchanged(w, along)) return;
  double tip[3] = {p1[0] + along[0], p1[1] + along[1], p1[2] + along[2]};
  arrow->SetPoint2WorldPosition(tip);
  UpdateShadow();
}
