// TBB (under vtkSMPTools) first: Qt's keyword macros must not stand before its headers.
#include <vtkSMPTools.h>

#include "xTeethChainWidget.h"

#include "xCADRuntime.h"
#include "xContactShape.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xMeshCollisionWorld.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformUndo.h"
#include "xParametricSpline.h"
#include "xTeethChainToothRotateWidget.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainWidgetUndo.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xWaitCursor.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <vtkActor.h>
#include <vtkGlyph3D.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkUnsignedCharArray.h>

#include <QObject>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned char kUnlocked[3] = {0, 255, 0};
constexpr unsigned char kHovered[3] = {229, 158, 47};
// Moves smaller than this are no change worth an undo step.
constexpr double kNoMove = 1e-9;

// Takes a snapshot that no longer changes with the source. PostMultiply makes a later Translate
// move the pose in world axes; a null source gives the identity.
vtkSmartPointer<vtkTransform> CopyOf(vtkTransform* t) {
  auto copy = vtkSmartPointer<vtkTransform>::New();
  copy->PostMultiply();
  if (t) copy->SetMatrix(t->GetMatrix());
  return copy;
}

}  // namespace

// The order of the steps matters. CompactChain needs the teeth, centres and shapes from
// CollectTeeth, and PlaceHandles needs the reference transforms that CompactChain fills. The
// pipelines are built before the check for a missing chain, so the actors have their mappers
// either way.
xTeethChainWidget::xTeethChainWidget(xObject* params)
    : xWidget(true), teethChainParams(std::make_unique<xTeethChainParams>()) {
  teethChain = vl::cad::AddressFromParam<xTeethChain>(params, "TeethChain");
  for (Chain& chain : chains) BuildPipeline(chain);
  if (!teethChain) return;
  for (int c = 0; c < 2; ++c) CollectTeeth(c);

  // The poses before the compaction, for its undo step.
  std::array<std::vector<vtkSmartPointer<vtkTransform>>, 2> before;
  for (int c = 0; c < 2; ++c)
    for (xMeshLabel* tooth : chains[c].teeth) before[c].push_back(CopyOf(tooth->GetTransform()));
  vtkNew<vtkPoints> startCentres[2];
  for (int c = 0; c < 2; ++c) startCentres[c]->DeepCopy(chains[c].centres);

  for (int c = 0; c < 2; ++c) CompactChain(c);
  // Taken after the compaction, so the reference centres agree with the reference transforms
  // CompactChain stored.
  for (int c = 0; c < 2; ++c) chains[c].referenceCentres->DeepCopy(chains[c].centres);
  for (int c = 0; c < 2; ++c) PlaceHandles(c);
  UpdateVisibility();
  BindParams();
  BuildContactWorld();

  // The compaction moved teeth: one "Teeth Chain Transform" step, so undo can take it back.  The
  // step is filed from the state before it, then the compacted state is put back.
  bool moved = false;
  for (int c = 0; c < 2; ++c)
    for (size_t k = 0; k < chains[c].teeth.size(); ++k) {
      const vtkMatrix4x4* now = chains[c].teeth[k]->GetTransform()->GetMatrix();
      // Walks the 4 x 4 matrix row by row: i = 7 is row 1, column 3, the y translation.
      for (int i = 0; i < 16; ++i)
        moved = moved || std::abs(now->GetElement(i / 4, i % 4) - before[c][k]->GetMatrix()->GetElement(i / 4, i % 4)) > kNoMove;
    }
  if (moved) {
    std::array<std::vector<vtkSmartPointer<vtkTransform>>, 2> after;
    vtkNew<vtkPoints> endCentres[2];
    // Puts a whole chain into the given poses: labels, contact shapes, centres and references
    // together. The handles are worked out again from their anchors, which are fixed in each
    // tooth's own frame.
    const auto apply = [this](int c, const std::vector<vtkSmartPointer<vtkTransform>>& poses, vtkPoints* centres) {
      Chain& chain = chains[c];
      chain.centres->DeepCopy(centres);
      chain.referenceCentres->DeepCopy(centres);
      chain.referenceTransforms.clear();
      for (size_t k = 0; k < chain.teeth.size(); ++k) {
        chain.teeth[k]->SetTransform(poses[k]->GetMatrix());
        chain.shapes[k]->SetTransform(poses[k]);
        chain.referenceTransforms.push_back(CopyOf(poses[k]));
        double h[3];
        chain.anchors->GetPoint(vtkIdType(k), h);
        poses[k]->TransformPoint(h, h);
        chain.handles->GetPoints()->SetPoint(vtkIdType(k), h);
      }
    };
    for (int c = 0; c < 2; ++c) {
      // The compacted poses and centres are copied out before apply overwrites them with the
      // earlier ones.
      for (xMeshLabel* tooth : chains[c].teeth) after[c].push_back(CopyOf(tooth->GetTransform()));
      endCentres[c]->DeepCopy(chains[c].centres);
      apply(c, before[c], startCentres[c]);
    }
    PushTransformUndo();
    for (int c = 0; c < 2; ++c) apply(c, after[c], endCentres[c]);
  }

  // CommitChains returns at once while either index is negative, so both are 0 for this call and
  // go back to -1, meaning no tooth is picked.
  activeChain = 0;
  pickedTooth = 0;
  CommitChains();
  activeChain = -1;
  pickedTooth = -1;
}

xTeethChainWidget::~xTeethChainWidget() {
  // The handle's callbacks point at this widget, and its destructor still uses the tooth and the
  // views, so it goes first.
  rotateHandle.reset();
  if (xViewLayout* layout = GetViewLayout())
    for (Chain& chain : chains) {
      layout->RemovePropFromAllViews(chain.tubeActor);
      layout->RemovePropFromAllViews(chain.glyphActor);
    }
  // The world refers to the shapes' collision objects.
  contactWorld.reset();
  // The undo steps filed by PushTransformUndo were built with a pointer to this widget and must
  // not outlive it.
  if (xUndoManager* undo = GetUndoManager()) undo->RemoveUndoOf(this);
}

QString xTeethChainWidget::GetTitle() const { return QObject::tr("Teeth Chain"); }

// Wires two fixed pipelines per chain: centres to spline to tube, and handle points with their
// colours to sphere glyphs. Later edits change the points and colours in place and call
// MarkModified; nothing is wired again.
void xTeethChainWidget::BuildPipeline(Chain& chain) {
  chain.centres->SetDataTypeToFloat();
  chain.referenceCentres->SetDataTypeToFloat();
  chain.anchors->SetDataTypeToFloat();
  vtkNew<vtkPoints> handlePoints;
  handlePoints->SetDataTypeToFloat();
  chain.handles->SetPoints(handlePoints);
  chain.colors->SetName("colors");
  chain.colors->SetNumberOfComponents(3);
  chain.handles->GetPointData()->SetScalars(chain.colors);

  chain.spline->SetSplineType(2);
  chain.spline->SetPoints(chain.centres);
  chain.spline->SetParameterizeByLength(1);
  chain.spline->ClosedOff();
  chain.source->SetParametricFunction(chain.spline);
  chain.source->GenerateTextureCoordinatesOff();
  chain.tube->SetInputConnection(chain.source->GetOutputPort());
  chain.tube->SetRadius(1.0);
  chain.tube->SetNumberOfSides(20);
  chain.tube->CappingOn();
  vtkNew<vtkPolyDataMapper> tubeMapper;
  tubeMapper->SetInputConnection(chain.tube->GetOutputPort());
  tubeMapper->ScalarVisibilityOff();
  chain.tubeActor->SetMapper(tubeMapper);
  // The property takes colours from 0 to 1, so the bytes are divided by 255: 229 becomes about
  // 0.9.
  chain.tubeActor->GetProperty()->SetColor(kHovered[0] / 255.0, kHovered[1] / 255.0, kHovered[2] / 255.0);
  chain.tubeActor->PickableOff();

  chain.sphere->SetRadius(1.0);
  chain.sphere->SetThetaResolution(20);
  chain.sphere->SetPhiResolution(20);
  chain.glyph->SetSourceConnection(chain.sphere->GetOutputPort());
  chain.glyph->SetInputData(chain.handles);
  // The scalars are there for the colour alone; with scaling on they would also change the size of
  // the spheres.
  chain.glyph->ScalingOff();
  chain.glyph->SetColorModeToColorByScalar();
  vtkNew<vtkPolyDataMapper> glyphMapper;
  glyphMapper->SetInputConnection(chain.glyph->GetOutputPort());
  glyphMapper->ScalarVisibilityOn();
  chain.glyphActor->SetMapper(glyphMapper);
  chain.glyphActor->PickableOff();
}

// Fills centres, teeth and shapes in step, so index k means the same tooth in each. An id without
// a label or mesh is skipped, so k can be lower than the tooth's position in the id list.
void xTeethChainWidget::CollectTeeth(int c) {
  Chain& chain = chains[c];
  for (std::int32_t id : teethChain->GetIds(c)) {
    xMeshLabel* tooth = xTeethChain::GetMeshLabelById(id);
    if (!tooth || !tooth->GetMesh()) continue;
    tooth->ResetPivot();
    double bounds[6], centre[3];
    tooth->GetMesh()->GetBounds(bounds);
    // The middle of the mesh's box in the tooth's own frame, moved to world space below. Bounds of
    // -4 to 6 along x give 1.
    for (int i = 0; i < 3; ++i) centre[i] = 0.5 * (bounds[2 * i] + bounds[2 * i + 1]);
    tooth->GetTransform()->TransformPoint(centre, centre);
    chain.centres->InsertNextPoint(centre);
    chain.teeth.push_back(tooth);
    toothActors->AddItem(tooth->GetActor());
  }
  // A crown's own mesh: the scene has no separate crown object yet, the label's mesh is it.  The
  // hulls of big teeth take a while each, so they are built side by side, each task filling only
  // its own slot and reading only its own tooth.
  chain.shapes.resize(chain.teeth.size());
  vtkSMPTools::For(0, vtkIdType(chain.teeth.size()), [&chain](vtkIdType begin, vtkIdType end) {
    for (vtkIdType k = begin; k < end; ++k) {
      xMeshLabel* tooth = chain.teeth[size_t(k)];
      chain.shapes[size_t(k)] = std::make_unique<xContactShape>(tooth->GetMesh(), tooth->GetTransform());
    }
  });
}

// Closes the gaps from the first tooth outward. Tooth 0 stays where it is; each later one first
// takes over the shift of those before it and then steps along the contact vector until it is
// within 0.001 of its neighbour. If tooth 1 moves by -0.5 along x and tooth 2 by a further -0.3,
// tooth 3 starts from -0.8.
void xTeethChainWidget::CompactChain(int c) {
  Chain& chain = chains[c];
  chain.referenceTransforms.clear();
  if (chain.teeth.empty()) return;
  chain.referenceTransforms.push_back(CopyOf(chain.teeth[0]->GetTransform()));
  double offset[3] = {0, 0, 0};
  for (size_t k = 1; k < chain.teeth.size(); ++k) {
    auto pose = CopyOf(chain.teeth[k]->GetTransform());
    pose->Translate(offset);
    chain.shapes[k]->SetTransform(pose);
    double centre[3];
    chain.centres->GetPoint(vtkIdType(k), centre);
    vtkMath::Add(centre, offset, centre);
    chain.centres->SetPoint(vtkIdType(k), centre);
    int steps = 0;
    for (;; ++steps) {
      double previous[3], guess[3];
      chain.centres->GetPoint(vtkIdType(k - 1), previous);
      chain.centres->GetPoint(vtkIdType(k), centre);
      vtkMath::Subtract(centre, previous, guess);
      // Two centres in the same place give no direction, so the x axis stands in as the first
      // guess.
      const btVector3 dir = vtkMath::Norm(guess) > 0 ? btVector3(btScalar(guess[0]), btScalar(guess[1]), btScalar(guess[2]))
                                                     : btVector3(1, 0, 0);
      // Without a contact vector the tooth keeps the pose it has reached, and the teeth after it
      // still take over the offset.
      const std::optional<btVector3> v = ContactVector(c, int(k) - 1, int(k), dir);
      if (!v) {
        qDebug("None");
        break;
      }
      if (v->length() <= 0.001f) break;
      // The limit ends a search that does not settle; the tooth then stays at its last step.
      if (steps >= kMaxCompactionSteps) {
        qDebug("Teeth chain compaction: tooth %d of chain %d stopped after %d steps, %g apart", int(k), c, steps,
               double(v->length()));
        break;
      }
      const double step[3] = {v->x(), v->y(), v->z()};
      // Pose, shape, centre and offset take the same step. The next ContactVector call has to see
      // the moved shape, the next guess reads the centre, and the next tooth starts from the
      // offset.
      pose->Translate(step);
      chain.shapes[k]->SetTransform(pose);
      vtkMath::Add(centre, step, centre);
      chain.centres->SetPoint(vtkIdType(k), centre);
      vtkMath::Add(offset, step, offset);
    }
    // The label is moved once, with the final pose; the trial steps touched the contact shape and
    // the centre only.
    chain.teeth[k]->SetTransform(pose->GetMatrix());
    chain.referenceTransforms.push_back(CopyOf(pose));
  }
}

// Puts one handle beside each tooth, 5 units from its centre line and square to both the chain's
// run and the frame's z axis. It appends to handles, colours, anchors and locks, so it must run
// once per chain, after CompactChain.
void xTeethChainWidget::PlaceHandles(int c) {
  Chain& chain = chains[c];
  const int n = int(chain.teeth.size());
  double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  teethChain->GetTransform()->TransformNormal(z, z);
  teethChain->GetTransform()->TransformVector(x, x);
  vtkMath::Normalize(z);
  for (int k = 0; k < n; ++k) {
    // One tooth has no spline: its handle goes beside it along the chain frame's x axis.
    double t[3] = {x[0], x[1], x[2]};
    if (n > 1) {
      // Tooth k is looked up at its share of the spline's range: with 5 teeth, k = 2 gives u =
      // 0.5, sampled at 0.49 and 0.51. At the two ends the samples are moved inward to stay
      // between 0 and 1.
      const double u = double(k) / double(n - 1);
      double ua[3] = {u - 0.01, 0, 0}, ub[3] = {u + 0.01, 0, 0}, a[3], b[3], du[9];
      if (k == 0) ua[0] = 0, ub[0] = 0.01;
      if (k == n - 1) ua[0] = 0.99, ub[0] = 1;
      chain.spline->Evaluate(ua, a, du);
      chain.spline->Evaluate(ub, b, du);
      // Runs from the later sample back to the earlier one. The sign decides on which side of the
      // chain the handles stand, through the cross product below.
      vtkMath::Subtract(a, b, t);
    }
    vtkMath::Normalize(t);
    double side[3];
    vtkMath::Cross(z, t, side);
    // A tangent parallel to z leaves no sideways direction, so world x is used.
    if (vtkMath::Normalize(side) < 1e-12) side[0] = 1, side[1] = 0, side[2] = 0;
    vtkTransform* pose = chain.teeth[size_t(k)]->GetTransform();
    double centre[3], bounds[6];
    chain.centres->GetPoint(k, centre);
    pose->GetInverse()->TransformPoint(centre, centre);
    chain.teeth[size_t(k)]->GetMesh()->GetBounds(bounds);
    // In the tooth's own frame the centre drops to the mesh's lowest z, which puts the handle
    // level with that end of the tooth.
    centre[2] = bounds[4];
    pose->TransformPoint(centre, centre);
    double handle[3];
    for (int i = 0; i < 3; ++i) handle[i] = centre[i] + 5.0 * side[i];
    chain.handles->GetPoints()->InsertNextPoint(handle);
    chain.colors->InsertNextTypedTuple(kUnlocked);
    double anchor[3];
    // The anchor is the handle seen from the tooth's frame. Sending it through any later pose of
    // the tooth gives the handle's new place.
    chain.referenceTransforms[size_t(k)]->GetInverse()->TransformPoint(handle, anchor);
    chain.anchors->InsertNextPoint(anchor);
    chain.locks.push_back(false);
  }
  chain.handles->Modified();
}

// One visible tooth is enough to show the chain's handles; an empty chain shows nothing.
void xTeethChainWidget::UpdateVisibility() {
  for (Chain& chain : chains) {
    const bool any = std::any_of(chain.teeth.begin(), chain.teeth.end(), [](xMeshLabel* t) { return t->IsVisible(); });
    // A spline needs two points: a one-tooth chain shows its handle alone.
    chain.tubeActor->SetVisibility(any && chain.teeth.size() >= 2);
    chain.glyphActor->SetVisibility(any);
  }
}

void xTeethChainWidget::BindParams() {
  const bool both = teethChain->HasBothChains();
  if (teethChainParams->KeepOcclusion.ChangeVisible(both)) emit teethChainParams->NotifyKeepOcclusionVisibleChanged();
  if (teethChainParams->MoveOpposingTooth.ChangeVisible(both))
    emit teethChainParams->NotifyMoveOpposingToothVisibleChanged();
  // The release can come with no tooth picked, when CommitChains would do nothing. Both indices
  // are set to 0 for the call, and the user's pick is put back afterwards.
  teethChainParams->KeepOcclusion.OnReleased = [this] {
    const int chain = activeChain, tooth = pickedTooth;
    activeChain = 0;
    pickedTooth = 0;
    CommitChains();
    activeChain = chain;
    pickedTooth = tooth;
  };
}

void xTeethChainWidget::BuildContactWorld() {
  std::vector<btCollisionObject*> objects;
  for (int c = 0; c < 2; ++c)
    for (const auto& shape : chains[c].shapes) {
      btCollisionObject* object = shape->GetMeshPart().GetCollisionObject();
      // The index records the chain, so an object met in the contact world can be traced back to
      // it.
      object->setUserIndex(c);
      objects.push_back(object);
    }
  contactWorld = std::make_unique<xMeshCollisionWorld>(objects);
}

// The shapes hold poses of their own, apart from the labels. Syncing before a drag brings in moves
// made to the labels elsewhere, which contact tests would otherwise miss.
void xTeethChainWidget::SyncContactShapes() {
  for (Chain& chain : chains)
    for (size_t k = 0; k < chain.teeth.size(); ++k) chain.shapes[k]->SetTransform(chain.teeth[k]->GetTransform());
}

// Writing single points or colours does not raise their VTK time stamps. Without these calls the
// tube and the glyphs would keep drawing the old geometry.
void xTeethChainWidget::MarkModified() {
  for (Chain& chain : chains) {
    chain.centres->Modified();
    chain.referenceCentres->Modified();
    chain.spline->Modified();
    chain.handles->GetPoints()->Modified();
    chain.handles->Modified();
    chain.colors->Modified();
  }
}

void xTeethChainWidget::RenderViews() const {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// Makes the present poses and centres the reference from which the next drag is measured. It does
// nothing while no tooth is active.
void xTeethChainWidget::CommitChains() {
  if (activeChain < 0 || pickedTooth < 0) return;
  xWaitCursor busy;
  // Comes before the references are taken, so that they include any move made to bring the chains
  // into occlusion.
  if (teethChainParams->KeepOcclusion.GetValue() && ChainsOverlap()) BringIntoOcclusion();
  for (Chain& chain : chains) {
    chain.referenceTransforms.clear();
    for (xMeshLabel* tooth : chain.teeth) chain.referenceTransforms.push_back(CopyOf(tooth->GetTransform()));
    chain.referenceCentres->DeepCopy(chain.centres);
  }
  MarkModified();
}

// Records the state as it is now, so it has to be called before the teeth move. The widget and the
// teeth of both chains go into one group, because turning one tooth can move its neighbours and
// the opposing chain, and one undo has to bring them back together.
void xTeethChainWidget::PushTransformUndo() {
  xUndoManager* undo = GetUndoManager();
  if (!undo) return;
  undo->BeginGroup(QObject::tr("Teeth Chain Transform").toStdString(), 2);
  undo->AddUndo(this, new xTeethChainWidgetUndo(this));
  for (Chain& chain : chains)
    for (xMeshLabel* tooth : chain.teeth) undo->AddUndo(tooth, new xMeshLabelTransformUndo(tooth));
  undo->EndGroup();
}

void xTeethChainWidget::OnViewEvent(xViewWidget* view, int code) {
  if (code != 2 || !view || view->GetKind() != 0) return;
  for (Chain& chain : chains) {
    view->AddProp(chain.tubeActor, 0);
    view->AddProp(chain.glyphActor, 1);
  }
  // An open handle gets the event from here, so its sphere and rings also appear in this view.
  if (rotateHandle) rotateHandle->OnViewEvent(view, code);
}

// The common guard for chain and tooth indices. The value -1, used for no tooth, fails it, and so
// does any index into an empty chain.
bool xTeethChainWidget::Valid(int chain, int tooth) const {
  return (chain == 0 || chain == 1) && tooth >= 0 && tooth < int(chains[chain].teeth.size());
}

xMeshLabel* xTeethChainWidget::GetToothLabel(int chain, int tooth) const {
  return Valid(chain, tooth) ? chains[chain].teeth[size_t(tooth)] : nullptr;
}

bool xTeethChainWidget::IsLocked(int chain, int tooth) const {
  return Valid(chain, tooth) && chains[chain].locks[size_t(tooth)];
}

// An invalid index gives black instead of reading past the array.
std::array<unsigned char, 3> xTeethChainWidget::GetHandleColor(int chain, int tooth) const {
  std::array<unsigned char, 3> rgb{0, 0, 0};
  if (Valid(chain, tooth)) chains[chain].colors->GetTypedTuple(tooth, rgb.data());
  return rgb;
}

// An invalid index gives the origin, so a caller that must tell the two apart has to check the
// index itself.
std::array<double, 3> xTeethChainWidget::GetHandlePosition(int chain, int tooth) const {
  std::array<double, 3> p{0, 0, 0};
  if (Valid(chain, tooth)) chains[chain].handles->GetPoints()->GetPoint(tooth, p.data());
  return p;
}

std::array<double, 3> xTeethChainWidget::GetCentre(int chain, int tooth) const {
  std::array<double, 3> p{0, 0, 0};
  if (Valid(chain, tooth)) chains[chain].centres->GetPoint(tooth, p.data());
  return p;
}

// The centre as of the last commit; during a drag it can differ from GetCentre, which follows the
// tooth.
std::array<double, 3> xTeethChainWidget::GetReferenceCentre(int chain, int tooth) const {
  std::array<double, 3> p{0, 0, 0};
  if (Valid(chain, tooth)) chains[chain].referenceCentres->GetPoint(tooth, p.data());
  return p;
}

vtkActor* xTeethChainWidget::GetTubeActor(int chain) const { return chains[Index(chain)].tubeActor; }
vtkActor* xTeethChainWidget::GetGlyphActor(int chain) const { return chains[Index(chain)].glyphActor; }
