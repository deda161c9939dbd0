/*
 * Copies the ring points of a reconstruction's profiles into one flat point set, draws that set as
 * glyph spheres and writes pointer drags back into the rings. Hovering fixes the selected point
 * and the spot where it was hit; a press and the moves after it work on that selection without
 * picking again. Each position exists twice, in its ring and in the flat set, with the offsets
 * table tying the two together, so code that changes one must change the other. After a change of
 * points or sliders the surface is rebuilt through SetShapes and its distances to the model are
 * computed again.
 */
#include "xEditEmergencyProfilesWidget.h"

#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xEditEmergencyProfilesUndo.h"
#include "xEmergencyProfile.h"
#include "xInputMode.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"
#include "xPicker.h"
#include "xPointSequences.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkGlyph3DMapper.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kProfileKind = 62;
constexpr int kModelKind = 0;
constexpr int kRenderBoth = 3;
constexpr int kSphereResolution = 50;
constexpr int kShift = 1;
constexpr int kCtrl = 3;
// The framework's code for a view ready to take the tool's props.
constexpr int kViewReady = 2;

xComputeContact* DocumentContacts() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
}

// A missing entry leaves out as it was, so the colours the members are initialised with stay in
// force when the class defaults hold too few.
void CopyColor(const xToolClassDefaults& defaults, size_t index, std::uint8_t out[3]) {
  if (defaults.colors.size() <= index) return;
  std::copy(defaults.colors[index].begin(), defaults.colors[index].end(), out);
}

}  // namespace

xEditEmergencyProfilesWidget::xEditEmergencyProfilesWidget(xObject* bag)
    : xWidget(true),
      params(std::make_unique<xEditEmergencyProfilesParams>()),
      controlPoints(vtkSmartPointer<vtkPolyData>::New()),
      colors(vtkSmartPointer<vtkUnsignedCharArray>::New()),
      sphere(vtkSmartPointer<vtkSphereSource>::New()),
      mapper(vtkSmartPointer<vtkGlyph3DMapper>::New()),
      actor(vtkSmartPointer<vtkActor>::New()),
      picker(std::make_unique<xPicker>()) {
  InitToolClassDefaults();
  CopyColor(classDefaults, 0, normalColor);
  CopyColor(classDefaults, 1, highlightColor);
  // The document's own colouring is blocked and loses its source while this tool colours its
  // meshes; the destructor reverses both.
  if (xComputeContact* contacts = DocumentContacts()) {
    contacts->SetBlocked(true);
    contacts->SetContactSource(nullptr, false);
  }
  reconstruction = dynamic_cast<xCrownBridgeReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(bag, "Reconstruction"));
  // For another kind of reconstruction the cast gives null; profiles and reference then stay empty
  // and the loops below have nothing to do.
  if (reconstruction) {
    reference = reconstruction->FindObjectByType(kModelKind, -1);
    profiles = reconstruction->GetEmergencyProfiles();
  }

  // The control points, profile by profile, ring by ring.
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  // Starts at 0 and gains one entry per profile, even for one without points, so that profile p
  // owns the indices from offsets[p] up to, but not including, offsets[p + 1]. Two profiles of 3
  // rings with 20 points each give 0, 60, 120.
  offsets.push_back(0);
  for (xEmergencyProfile* profile : profiles) {
    auto mesh = std::make_unique<xMeshLabel>(QObject::tr("Emergency Profile"), kProfileKind, -1,
                                             profile->GetProfileMesh(), true, kRenderBoth);
    profileMeshes.push_back(std::move(mesh));
    if (profile->GetPointsPerRing() > 0) {
      // These two serve the getters and end up with the values of the last profile that has
      // points; Drag and MovePoint ask the profile itself.
      ringSize = profile->GetPointsPerRing();
      ringCount = profile->GetFurtherRingCount();
      // The count leaves out the first ring, hence the <=: a further count of 2 reads rings 0, 1
      // and 2.
      for (int r = 0; r <= profile->GetFurtherRingCount(); ++r) {
        vtkPoints* ring = profile->GetRing(r);
        if (!ring) continue;
        for (vtkIdType i = 0; i < ring->GetNumberOfPoints(); ++i) points->InsertNextPoint(ring->GetPoint(i));
      }
    }
    offsets.push_back(points->GetNumberOfPoints());
  }
  edited.assign(profiles.size(), false);
  controlPoints->SetPoints(points);
  colors->SetName("colors");
  colors->SetNumberOfComponents(3);
  colors->SetNumberOfTuples(points->GetNumberOfPoints());
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) colors->SetTypedTuple(i, normalColor);
  controlPoints->GetPointData()->SetScalars(colors);
  sphere->SetRadius(kSphereRadius);
  sphere->SetThetaResolution(kSphereResolution);
  sphere->SetPhiResolution(kSphereResolution);
  mapper->SetInputData(controlPoints);
  mapper->SetSourceConnection(sphere->GetOutputPort());
  // The spheres keep the source's radius, which the hit test in OnMouseMove relies on when it
  // compares with kSphereRadius.
  mapper->ScalingOff();
  mapper->SetScalarModeToUsePointData();
  mapper->SetColorModeToDirectScalars();
  actor->SetMapper(mapper);
  picker->AddActor(actor);

  // The sliders start from the stored shapes (one pair for all profiles, the first one's): every
  // drag applies the sliders' pair, which at 0 would silently undo a shape set in an earlier
  // session.  Set before the hooks, so that opening reshapes nothing.
  if (!profiles.empty()) {
    params->TopShape.value = profiles.front()->GetTopShape();
    params->BottomShape.value = profiles.front()->GetBottomShape();
  }
  // One callback serves both sliders because ApplyShapes reads the pair itself and not the
  // callback's arguments. All profiles are reshaped before the single redraw.
  params->TopShape.OnChanged = [this](float, float) {
    for (int p = 0; p < GetProfileCount(); ++p) ApplyShapes(p);
    Render(nullptr);
  };
  params->BottomShape.OnChanged = params->TopShape.OnChanged;

  for (const auto& mesh : profileMeshes) {
    mesh->SetInteractiveEditing(true);
    mesh->SetComputeContacts(true);
  }
  ComputeDistances();
  if (xInputMode* input = GetInputMode()) {
    input->xComputeContactSource::AddListener(this);
    listening = true;
  }
}

xEditEmergencyProfilesWidget::~xEditEmergencyProfilesWidget() {
  // The flag tells whether the constructor registered; the input mode is asked for again and may
  // be null by now.
  if (listening)
    if (xInputMode* input = GetInputMode()) input->xComputeContactSource::RemoveListener(this);
  for (const auto& mesh : profileMeshes) mesh->SetComputeContacts(false);
  if (xComputeContact* contacts = DocumentContacts()) {
    contacts->SetBlocked(false);
    if (reconstruction) contacts->SetContactSource(reconstruction->GetContactPairs(), contacts->IsEnabled());
  }
  for (const auto& mesh : profileMeshes) mesh->UpdateRenderLayer();
  // The document's own profile objects hold copies of the surfaces: they take the edited ones,
  // with their rim protected again as when they were made.
  for (int p = 0; p < GetProfileCount(); ++p) {
    // Profiles that were neither dragged, reshaped nor touched by undo leave their document object
    // as it is.
    if (!edited[size_t(p)]) continue;
    if (xMeshLabel* object = profiles[size_t(p)]->GetMeshLabel()) {
      object->SetMesh(profiles[size_t(p)]->GetProfileMesh(), true);
      object->ProtectBoundary(false);
    }
  }
  for (const QPointer<xViewWidget>& view : views)
    if (view) view->RemoveProp(actor);
  // The records refer to this tool: out of the history before the members go.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

xEmergencyProfile* xEditEmergencyProfilesWidget::GetProfile(int index) const {
  return index >= 0 && index < GetProfileCount() ? profiles[size_t(index)] : nullptr;
}

xMeshLabel* xEditEmergencyProfilesWidget::GetProfileMesh(int index) const {
  return index >= 0 && index < GetProfileCount() ? profileMeshes[size_t(index)].get() : nullptr;
}

// upper_bound finds the first offset greater than the index, and the profile lies one before it:
// with 0, 60, 120, index 60 stops at position 2 and gives profile 1. A profile without points
// repeats an offset and is passed over: with 0, 0, 60, index 5 gives profile 1. An index at or
// past the total gives the profile count, which GetProfile answers with null.
int xEditEmergencyProfilesWidget::ProfileOfPoint(vtkIdType index) const {
  const auto after = std::upper_bound(offsets.begin(), offsets.end(), index);
  return int(after - offsets.begin()) - 1;
}

// Hands over the sliders' pair even when only points moved, because this call is what carries the
// moved rings into the surface. The distances then belong to the former surface and are computed
// again if there is a model to measure against.
void xEditEmergencyProfilesWidget::ApplyShapes(int p) {
  xEmergencyProfile* profile = GetProfile(p);
  if (!profile) return;
  profile->SetShapes(params->TopShape.GetValue(), params->BottomShape.GetValue());
  edited[size_t(p)] = true;
  if (reference) ComputeDistanceTo(*profileMeshes[size_t(p)], reference, false, DocumentContacts());
}

void xEditEmergencyProfilesWidget::ComputeDistances() {
  if (!reference) return;
  for (const auto& mesh : profileMeshes) ComputeDistanceTo(*mesh, reference, false, DocumentContacts());
}

// ExchangeRings calls this too, with a distance of -1 to refresh the colouring without a redraw.
void xEditEmergencyProfilesWidget::OnComputeContactChanged(IxComputeContactEvent*, bool, bool, float distance) {
  ComputeDistances();
  if (distance != -1.0f) Render(nullptr);
}

// An index outside the array, such as the -1 of no selection, changes nothing. Writing a tuple
// does not mark the array as changed, so Modified has to follow for the mapper to take up the
// colour.
void xEditEmergencyProfilesWidget::SetPointColor(vtkIdType index, const std::uint8_t rgb[3]) {
  if (index < 0 || index >= colors->GetNumberOfTuples()) return;
  colors->SetTypedTuple(index, rgb);
  colors->Modified();
}

void xEditEmergencyProfilesWidget::Render(xViewWidget* view) const {
  if (view && view->GetRenderWindow()) {
    view->GetRenderWindow()->Render();
    return;
  }
  for (const QPointer<xViewWidget>& shown : views)
    if (shown && shown->GetRenderWindow()) shown->GetRenderWindow()->Render();
}

bool xEditEmergencyProfilesWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0) return false;
  // Picking stops while the left button is down, so a drag keeps its point even when the pointer
  // slips off the sphere.
  if (!leftPressed) {
    if (picker->Pick(x, y, view) < 0) {
      if (selected >= 0) {
        SetPointColor(selected, normalColor);
        Render(view);
        selected = -1;
      }
      return false;
    }
    // The spheres' point mesh has no cells to pick on: the point is the one whose sphere the
    // pointer's ray meets first (or, failing that, passes nearest), the pick position where the
    // ray comes closest to it.
    double direction[3], origin[3];
    double reference[3];
    picker->GetPickPosition(reference);
    ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, reference, direction, origin);
    // Normalize returns the former length; zero means there is no ray to measure against.
    if (vtkMath::Normalize(direction) <= 0) return false;
    vtkIdType nearest = -1;
    bool nearestHit = false;
    double bestAlong = 0, bestAcross = 0;
    for (vtkIdType i = 0; i < controlPoints->GetNumberOfPoints(); ++i) {
      double p[3], d[3];
      controlPoints->GetPoint(i, p);
      vtkMath::Subtract(p, origin, d);
      // With a unit direction, along is the distance down the ray to the foot of the perpendicular
      // from the point, and across is that perpendicular's length.
      const double along = vtkMath::Dot(d, direction);
      double foot[3] = {origin[0] + along * direction[0], origin[1] + along * direction[1], origin[2] + along * direction[2]};
      const double across = std::sqrt(vtkMath::Distance2BetweenPoints(p, foot));
      const bool hit = across <= kSphereRadius;
      // A hit beats a miss, the nearer of two hits wins, and of two misses the one closer to the
      // ray. A sphere at along 30, across 0.24 therefore beats one at along 50, across 0.1: it
      // covers the other, though the ray passes farther from its centre.
      const bool better = nearest < 0 || (hit && !nearestHit) || (hit && nearestHit && along < bestAlong) ||
                          (!hit && !nearestHit && across < bestAcross);
      if (!better) continue;
      nearest = i;
      nearestHit = hit;
      bestAlong = along;
      bestAcross = across;
      // The foot lies on the pointer's ray, so a drag starting from it does not make the point
      // jump when its sphere was hit off centre.
      std::copy(foot, foot + 3, pickPosition);
    }
    if (nearest < 0) return false;
    if (selected >= 0) SetPointColor(selected, normalColor);
    selected = nearest;
    SetPointColor(selected, highlightColor);
    Render(view);
    return true;
  }
  if (selected < 0) return false;
  Drag(x, y, modifiers, view);
  // MovePoint writes into the flat set without marking it; marking it here once covers all points
  // moved by this step.
  controlPoints->GetPoints()->Modified();
  controlPoints->Modified();
  Render(view);
  return true;
}

void xEditEmergencyProfilesWidget::Drag(int x, int y, int modifiers, xViewWidget* view) {
  const int p = ProfileOfPoint(selected);
  const xEmergencyProfile* profile = GetProfile(p);
  const int n = profile ? profile->GetPointsPerRing() : 0;
  if (n <= 0) return;
  // With n = 20 and an offset of 60, selected 107 gives k = 47, which is ring 2, position 7. The
  // test above keeps n from being zero in these divisions.
  const vtkIdType k = selected - offsets[size_t(p)];
  const int ring = int(k / n);
  const int i = int(k % n);
  // The first call of a drag moves nothing: it fixes the starting spot and makes the undo record,
  // which copies the rings at once and so must come before the first MovePoint.
  if (!dragging) {
    std::copy(pickPosition, pickPosition + 3, dragOrigin);
    dragging = true;
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(this, new xEditEmergencyProfilesUndo(this, p), "Emergency Profile", 2);
    return;
  }
  double direction[3], origin[3], q[3];
  ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, dragOrigin, direction, origin);
  if (vtkMath::Normalize(direction) <= 0) return;
  ProjectPointToPlane(origin, dragOrigin, direction, q);
  double delta[3];
  vtkMath::Subtract(q, dragOrigin, delta);
  // The picked point is left out of both branches and moved after them, so it takes the step once.
  // The modifiers are compared for equality: any other combination moves the picked point alone.
  if (modifiers == kShift) {
    for (int j = 0; j < n; ++j)
      if (j != i) MovePoint(p, ring, j, delta, 1.0);
  } else if (modifiers == kCtrl) {
    // Stopping at (n - 1) / 2 keeps the two sides from meeting: for n = 20, j ends at 9 and the
    // opposite point stays put, where j = 10 would move it twice. The weights begin with about
    // 0.80, 0.41 and 0.14.
    for (int j = 1; j <= (n - 1) / 2; ++j) {
      const double weight = std::exp(-0.5 * j * j / 2.25);
      MovePoint(p, ring, (i + j) % n, delta, weight);
      // The remainder of a negative number is negative in C++, hence the added n: i = 1, j = 3, n
      // = 20 gives -2, then 18.
      MovePoint(p, ring, ((i - j) % n + n) % n, delta, weight);
    }
  }
  MovePoint(p, ring, i, delta, 1.0);
  ApplyShapes(p);
  // The next step is measured from here, so each delta holds just the newest movement and a
  // modifier pressed midway affects the remaining steps alone.
  std::copy(q, q + 3, dragOrigin);
}

// Reads the position from the ring, which is the master, and writes the result to the ring and to
// its place in the flat set. The caller marks the flat set and rebuilds the surface, so that
// moving a whole ring costs one rebuild.
void xEditEmergencyProfilesWidget::MovePoint(int p, int ring, int position, const double delta[3], double weight) {
  vtkPoints* points = profiles[size_t(p)]->GetRing(ring);
  if (!points || position >= points->GetNumberOfPoints()) return;
  double at[3];
  points->GetPoint(position, at);
  for (int c = 0; c < 3; ++c) at[c] += weight * delta[c];
  points->SetPoint(position, at);
  points->Modified();
  const vtkIdType index = offsets[size_t(p)] + vtkIdType(ring) * profiles[size_t(p)]->GetPointsPerRing() + position;
  controlPoints->GetPoints()->SetPoint(index, at);
}

bool xEditEmergencyProfilesWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xEditEmergencyProfilesWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  // The selection survives the release until a hover changes it; clearing dragging makes the next
  // press start a new undo step.
  leftPressed = false;
  dragging = false;
  return false;
}

void xEditEmergencyProfilesWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& mesh : profileMeshes) mesh->OnViewEvent(view, code);
  if (code != kViewReady || !view || view->GetKind() != 0) return;
  // The list keeps each view once, so the destructor knows where to remove the actor. Its
  // QPointers turn null when a view is destroyed.
  if (view->AddProp(actor, 0) &&
      std::find(views.begin(), views.end(), QPointer<xViewWidget>(view)) == views.end())
    views.emplace_back(view);
}

// The vector is const but the point sets it refers to are not: after the swap the copies hold what
// the rings held before, so the same call serves undo and then redo.
void xEditEmergencyProfilesWidget::ExchangeRings(int p, const std::vector<vtkSmartPointer<vtkPoints>>& copies) {
  xEmergencyProfile* profile = GetProfile(p);
  if (!profile) return;
  const int n = profile->GetPointsPerRing();
  for (int r = 0; r < int(copies.size()); ++r) {
    vtkPoints* ring = profile->GetRing(r);
    if (!ring) continue;
    SwapPoints(ring, copies[size_t(r)]);
    ring->Modified();
    // The second bound keeps a ring from writing into the next ring's places in the flat set.
    for (vtkIdType i = 0; i < ring->GetNumberOfPoints() && i < n; ++i)
      controlPoints->GetPoints()->SetPoint(offsets[size_t(p)] + vtkIdType(r) * n + i, ring->GetPoint(i));
  }
  controlPoints->GetPoints()->Modified();
  controlPoints->Modified();
  // The sliders' present pair is used, not the one from the time of the drag: the exchange covers
  // points, not shapes.
  profile->SetShapes(params->TopShape.GetValue(), params->BottomShape.GetValue());
  edited[size_t(p)] = true;
  OnComputeContactChanged(nullptr, false, false, -1.0f);
}

vtkActor* xEditEmergencyProfilesWidget::GetControlPointActor() const { return actor; }
