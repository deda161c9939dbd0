// The teeth chain tool's occlusion: whether the two chains' footprints overlap in the chain
// frame's xy plane, and the search that moves the opposing chain along the frame's z axis until
// the chains just do not touch.  The search runs as a progress job on the contact shapes alone;
// the teeth themselves are moved afterwards on the GUI thread, so no label changes (and no
// listener runs) off it.
#include "xTeethChainWidget.h"

#include "xContactShape.h"
#include "xLambdaProgress.h"
#include "xMeshCollisionWorld.h"
#include "xMeshLabel.h"
#include "xRunWithProgress.h"
#include "xTeethChain.h"
#include "vlCollisionDetectionFilter.h"

#include <vtkAppendPolyData.h>
#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

#include <algorithm>

// Flattens both chains to z = 0 in the chain frame and tests the flat meshes for contact, so teeth
// at different heights still count as overlapping. An empty chain gives false.
bool xTeethChainWidget::ChainsOverlap() const {
  QElapsedTimer timer;
  timer.start();
  if (!teethChain || teethChain->GetIds(0).empty() || teethChain->GetIds(1).empty()) return false;
  vtkSmartPointer<vtkPolyData> flat[2];
  for (int c = 0; c < 2; ++c) {
    vtkNew<vtkAppendPolyData> append;
    for (xMeshLabel* tooth : chains[c].teeth) {
      vtkNew<vtkTransform> toFrame;
      // Post-multiplying applies the tooth's pose first, then the step from world into the chain
      // frame; the reverse order would flatten along a wrong axis.
      toFrame->PostMultiply();
      toFrame->SetMatrix(tooth->GetTransform()->GetMatrix());
      toFrame->Concatenate(teethChain->GetTransform()->GetLinearInverse()->GetMatrix());
      vtkNew<vtkTransformPolyDataFilter> moved;
      moved->SetInputData(tooth->GetMesh());
      moved->SetTransform(toFrame);
      moved->Update();
      auto copy = vtkSmartPointer<vtkPolyData>::New();
      copy->DeepCopy(moved->GetOutput());
      vtkPoints* points = copy->GetPoints();
      for (vtkIdType i = 0; points && i < points->GetNumberOfPoints(); ++i) {
        double p[3];
        points->GetPoint(i, p);
        p[2] = 0;
        points->SetPoint(i, p);
      }
      append->AddInputData(copy);
    }
    if (chains[c].teeth.empty()) return false;
    append->Update();
    flat[c] = append->GetOutput();
  }
  qDebug("TeethChainsOverlapping %f", double(timer.elapsed()) * 0.001);
  vtkNew<vl::vtkCollisionDetectionFilter> collide;
  collide->SetInput(0, flat[0]);
  collide->SetInput(1, flat[1]);
  // Both meshes already share the chain frame, so neither needs a further placement.
  vtkNew<vtkMatrix4x4> identity0, identity1;
  collide->SetMatrix(0, identity0);
  collide->SetMatrix(1, identity1);
  collide->SetCollisionMode(1);
  collide->Update();
  vtkIdTypeArray* contacts = collide->GetContactCells(0);
  return contacts && contacts->GetNumberOfTuples() > 0;
}

bool xTeethChainWidget::ChainsTouch() {
  if (!contactWorld) return false;
  for (const auto& pair : contactWorld->GetCollidingPairs())
    if (pair.first != pair.second) return true;
  return false;
}

// The offset is measured from the teeth's own poses, which stay unchanged here, so calls do not
// add up and a zero offset puts the shapes back.
void xTeethChainWidget::ShiftOpposingShapes(const double offset[3]) {
  const int moved = activeChain == 1 ? 0 : 1;
  Chain& chain = chains[moved];
  for (size_t k = 0; k < chain.teeth.size(); ++k) {
    vtkNew<vtkTransform> pose;
    pose->PostMultiply();
    pose->SetMatrix(chain.teeth[k]->GetTransform()->GetMatrix());
    pose->Translate(offset);
    chain.shapes[k]->SetTransform(pose);
  }
}

// Returns a signed step count for the nearest contact-free place found. Chains that touch at first
// and come free after 3 steps give 3; chains first touching at step -5 give -4.
double xTeethChainWidget::FindOcclusionOffset(float step) {
  // The move of one step: the chain frame's z axis, toward +z when chain 1 moves.
  const double sign = activeChain == 1 ? -1.0 : 1.0;
  double unit[3] = {0, 0, sign * double(step)};
  teethChain->GetTransform()->TransformVector(unit, unit);
  int steps = 0;
  const auto at = [&](int n) {
    const double offset[3] = {n * unit[0], n * unit[1], n * unit[2]};
    ShiftOpposingShapes(offset);
    return ChainsTouch();
  };
  bool capped = false;
  if (at(0)) {
    while (at(steps)) {
      if (++steps > kMaxOcclusionSteps) {
        capped = true;
        break;
      }
    }
  } else {
    while (!at(steps)) {
      if (--steps < -kMaxOcclusionSteps) {
        capped = true;
        break;
      }
    }
    // The loop stopped on the first touching step, so go back one to the last free one; a first
    // touch at -1 thus gives 0, no move.
    ++steps;
  }
  if (capped) {
    qDebug("Teeth in occlusion: no change of contact within %d steps, the opposing chain stays", kMaxOcclusionSteps);
    steps = 0;
  }
  // The trial offsets moved the shapes, which must match the teeth again before anyone queries
  // contacts.
  at(0);
  return double(steps);
}

void xTeethChainWidget::BringIntoOcclusion() {
  if (!teethChain || activeChain < 0) return;
  constexpr float kStep = 0.01f;
  double steps = 0;
  // The job writes steps through a reference and the value is read right after the call, so the
  // call must not return before the job ends.
  std::unique_ptr<xProgress> job =
      std::make_unique<xLambdaProgress>([this, &steps] { steps = FindOcclusionOffset(kStep); });
  RunWithProgressDialog(job, QObject::tr("Teeth In Occlusion"), false, true);
  if (steps == 0) return;
  // Sign and step size must match those of the search, or the teeth would land elsewhere than
  // tested. With chain 1 moving, 3 steps give 0.03 along the frame's z axis and -4 give -0.04.
  const double sign = activeChain == 1 ? -1.0 : 1.0;
  double move[3] = {0, 0, sign * double(kStep) * steps};
  teethChain->GetTransform()->TransformVector(move, move);
  const int moved = activeChain == 1 ? 0 : 1;
  Chain& chain = chains[moved];
  for (size_t k = 0; k < chain.teeth.size(); ++k) {
    vtkNew<vtkTransform> pose;
    pose->PostMultiply();
    pose->SetMatrix(chain.teeth[k]->GetTransform()->GetMatrix());
    pose->Translate(move);
    SetToothPose(moved, int(k), pose);
    double c[3];
    chain.centres->GetPoint(vtkIdType(k), c);
    // Drags start from the stored centres, so these must shift with the teeth. PlaceHandle reads
    // the tooth's new pose and therefore comes after SetToothPose.
    for (int i = 0; i < 3; ++i) c[i] += move[i];
    chain.centres->SetPoint(vtkIdType(k), c);
    PlaceHandle(moved, int(k));
  }
}
