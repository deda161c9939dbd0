// The hand-over from the custom-abutment reconstruction to its crowns-on-abutments child: a crown
// bottom on every finished abutment's merged top, then the child that designs the crowns on them.
#include "xCustomAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottom.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xLineSelection.h"
#include "xMarginLine.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshSubdivision.h"
#include "xPointSequences.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CustomAbutmentReconstruction: " + text).toStdString());
}

// The mesh's longest rim as margin points (none for a closed mesh).
std::vector<Vec3f> RimOf(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(mesh, loops);
  std::vector<Vec3f> rim;
  if (loops->GetNumberOfLines() == 0) return rim;
  KeepLongestOrShortestLine(loops, false);
  for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
    double p[3];
    loops->GetPoint(i, p);
    rim.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  }
  return rim;
}

}  // namespace

bool xCustomAbutmentReconstruction::CreateAbutmentCrownsChild(QString& message) {
  // The child works on copies of the teeth: going back from it leaves this record's margins as
  // they were.
  auto child = std::make_unique<xCrownBridgeAbutmentReconstruction>(GetName(), GetTeethLibraryGuid(),
                                                                    xCrownBridgeAbutmentReconstruction::kKind);
  child->AddTeeth(CopyTeeth());
  std::map<int, std::shared_ptr<xCrownBottom>> bottoms;
  std::vector<xAbutmentBase*> handed;
  for (const auto& tooth : child->GetTeeth()) {
    const auto found = Abutments.find(tooth->GetId());
    if (found == Abutments.end() || !found->second) continue;
    xAbutmentParametric& abutment = *found->second;
    const xMeshLabel* access = abutment.GetScrewAccessMesh();
    vtkPolyData* top = abutment.GetMergedTopMesh();
    if (!access || !top || top->GetNumberOfPolys() == 0) {
      Log(QStringLiteral("the abutment of tooth %1 has no screw access or merged top: no crown bottom").arg(tooth->GetFDIName()));
      continue;
    }
    // Bottoms are refined the way the crown-and-bridge bottoms are, for the cement gap to follow.
    auto seat = vtkSmartPointer<vtkPolyData>::New();
    SubdivideMesh(top, seat, 0.2f);
    const std::vector<Vec3f> rim = RimOf(seat);
    if (rim.size() < 3) {
      Log(QStringLiteral("the abutment of tooth %1 has no open rim: no crown bottom").arg(tooth->GetFDIName()));
      continue;
    }
    xMarginLine* margin = tooth->GetMarginLine(0);
    margin->SetLinePoints(rim);
    float centre[3] = {0.f, 0.f, 0.f};
    if (margin->GetLine()) ComputePointsCentroid(margin->GetLine()->GetPoints(), centre);
    double direction[3] = {0.0, 0.0, 1.0};
    access->GetUndercutDir(direction);
    const double length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (length > 0.0)
      for (double& c : direction) c /= length;
    else
      direction[2] = 1.0;
    auto bottom = std::make_shared<xCrownBottom>(seat, tooth.get(), GetStitchingOffset());
    if (xMeshLabel* label = bottom->GetBottomLabel()) {
      label->SetUndercutDir(direction);
      const double origin[3] = {centre[0], centre[1], centre[2]};
      label->SetUndercutOrigin(origin);
    }
    // A tooth without a merged crown has none: -1, never an id that may name another object.
    const auto crown = CrownMergedId.find(tooth->GetId());
    bottom->SetCrownId(crown != CrownMergedId.end() && crown->second >= 0 ? crown->second : -1);
    bottom->DecimateBeforeMilling = false;
    if (abutment.GetNotch()) bottom->SetExternalMillingPath(abutment.GetNotchIntersectionCurve());
    // The seat is the inner surface already: its bottom mesh and margin band follow at once, so the
    // child's crown bottoms step can go on.
    bottom->BuildInitialBottom();
    bottoms[tooth->GetId()] = std::move(bottom);
    handed.push_back(&abutment);
  }
  if (bottoms.empty()) {
    message = QCoreApplication::translate(
        "xCustomAbutmentReconstruction",
        "The crowns on the abutments cannot be designed: no abutment has a screw access and a merged top.");
    return false;
  }
  child->TakeCrownBottoms(bottoms);
  std::map<int, int> crownIds;
  for (const auto& entry : CrownMergedId)
    if (entry.second >= 0) crownIds[entry.first] = entry.second;
  child->SetCrownIds(crownIds);
  for (std::int32_t id : GetObjectIds()) child->AddObjectId(id);
  // The merged tops now belong to the child's bottoms.
  for (xAbutmentBase* abutment : handed) abutment->GetMergedTopMesh()->Initialize();
  delegate = std::move(child);
  return true;
}
