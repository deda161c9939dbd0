// The shell way of cutting a waxup at its bottoms: the waxup is the outer surface of one shell
// over every abutment of the shell bottoms.
#include "xWaxupStitcher.h"

#include "RunCarveBoolean.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDistanceMapAligned.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <string>
#include <vector>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write("xWaxupStitcher: " + text);
}

// The waxup's distance map samples at this voxel size (mm).
constexpr double kShellVoxelSize = 0.08;

}  // namespace

void xWaxupStitcher::CutAtShellBottoms(vtkPolyData* mesh) {
  ShellFailure.clear();
  std::vector<xShellBottom*> shells;
  for (const auto& entry : BottomMap)
    if (auto* shell = dynamic_cast<xShellBottom*>(entry.second)) shells.push_back(shell);
  if (shells.empty() || mesh->GetNumberOfPolys() == 0) return;
  // The shell's axis: the abutments' insertion directions summed, then made unit: the rim
  // extrusions measure their length along it, so two abutments must not double it.
  float d[3] = {0, 0, 0};
  for (const xShellBottom* shell : shells)
    if (const xMeshLabel* abutment = shell->GetAbutmentLabel()) {
      float a[3];
      abutment->GetUndercutDirF(a);
      for (int i = 0; i < 3; ++i) d[i] += a[i];
    }
  if (vtkMath::Normalize(d) == 0.0f) {
    Log("the shell bottoms have no abutment (or their directions cancel); the waxup is left as it is");
    ShellFailure = "No abutment gives the shell its insertion direction.";
    return;
  }
  const int samples = SampleCountForSize(mesh, kShellVoxelSize);
  vtkNew<vtkPolyData> work;
  vtkNew<vtkPolyData> wall;
  if (!shells.front()->ExtrudeShell(WaxupLabel, work, wall, d, samples)) {
    Log("the waxup gave no inner wall; it is left as it is");
    ShellFailure = "The waxup gave no inner wall.";
    return;
  }
  // Each abutment joins the inner wall in turn, so the shell follows every one it reaches.
  for (const xShellBottom* shell : shells) {
    vtkNew<vtkPolyData> joined;
    std::string message;
    if (!shell->BuildBottomPieces(wall, joined, &message)) {
      Log("an abutment could not be joined to the inner wall; the waxup is left as it is");
      ShellFailure = "An abutment could not be joined to the shell's inner wall.\n" + UserTextOfBooleanMessage(message);
      return;
    }
    if (joined->GetNumberOfPolys() > 0) wall->ShallowCopy(joined);
  }
  vtkNew<vtkPolyData> result;
  std::string message;
  if (!xShellBottom::HollowOut(mesh, wall, d, result, &message)) {
    Log("the waxup could not be hollowed (" + message + "); it is left as it is");
    ShellFailure = UserTextOfBooleanMessage(message);
    return;
  }
  for (const xShellBottom* shell : shells) {
    vtkNew<vtkPolyData> grown;
    shell->ExtrudeAbutment(grown);
    if (grown->GetNumberOfPoints() == 0) continue;
    vtkNew<vtkPolyData> cut;
    const BooleanResult outcome =
        RunCarveBoolean(result, grown, cut, nullptr, 2, true, "Cut Abtument", false, false, nullptr, true);
    if (!outcome.ok) {
      Log("an abutment could not be cut out (" + outcome.message + "); the waxup is left as it is");
      ShellFailure = "An abutment could not be cut out of the shell.\n" + UserTextOfBooleanMessage(outcome.message);
      return;
    }
    result->ShallowCopy(cut);
  }
  mesh->ShallowCopy(result);
}
