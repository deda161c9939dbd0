// The hand-over from the custom-abutment reconstruction to its crowns-on-abutments child: a crown
// bottom on every finished abutment, then the child that designs the crowns on them.
#include "xCustomAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xCrownBottom.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xLineSelection.h"
#include "xMarginLine.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshSubdivision.h"
#include "xPointSequences.h"

#include <QCoreApplication>

#include <vtkClipPolyData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// The crown's seat on an abutment: its world surface without the base it stands on, open at the
// rim the crown's margin follows.  The base is the part within 2 % of the height above the lowest
// point along the insertion direction.
vtkSmartPointer<vtkPolyData> CrownSeat(const xMeshLabel& abutment, const double direction[3]) {
  vtkNew<vtkPolyData> world;
  abutment.GetWorldMesh(world);
  auto seat = vtkSmartPointer<vtkPolyData>::New();
  if (world->GetNumberOfPoints() == 0) return seat;
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
    double p[3];
    world->GetPoint(i, p);
    const double h = p[0] * direction[0] + p[1] * direction[1] + p[2] * direction[2];
    low = std::min(low, h);
    high = std::max(high, h);
  }
  const double cut = low + 0.02 * (high - low);
  vtkNew<vtkPlane> plane;
  plane->SetNormal(direction[0], direction[1], direction[2]);
  plane->SetOrigin(cut * direction[0], cut * direction[1], cut * direction[2]);
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(world);
  clip->SetClipFunction(plane);
  clip->Update();
  // Bottoms are refined the way the crown-and-bridge bottoms are, for the cement gap to follow.
  SubdivideMesh(clip->GetOutput(), seat, 0.2f);
  return seat;
}

struct Seat {
  int toothId;
  vtkSmartPointer<vtkPolyData> mesh;
  double direction[3];
  float centre[3];
  int crownId;
};

}  // namespace

bool xCustomAbutmentReconstruction::CreateAbutmentCrownsChild(QString& message) {
  // Each tooth's margin line 0 becomes its seat's rim before the teeth are copied to the child.
  std::vector<Seat> seats;
  for (const auto& tooth : GetTeeth()) {
    const auto found = Abutments.find(tooth->GetId());
    xMeshLabel* abutment = found != Abutments.end() && found->second ? found->second->GetAbutmentMesh() : nullptr;
    if (!abutment) continue;
    Seat seat{tooth->GetId(), nullptr, {0.0, 0.0, 1.0}, {0.f, 0.f, 0.f}, found->second->GetMergedCrownId()};
    abutment->GetUndercutDir(seat.direction);
    const double length = std::sqrt(seat.direction[0] * seat.direction[0] + seat.direction[1] * seat.direction[1] +
                                    seat.direction[2] * seat.direction[2]);
    if (length > 0.0)
      for (double& c : seat.direction) c /= length;
    else
      seat.direction[2] = 1.0;
    seat.mesh = CrownSeat(*abutment, seat.direction);
    vtkNew<vtkPolyData> loops;
    ExtractBoundaryLoops(seat.mesh, loops);
    KeepLongestOrShortestLine(loops, false);
    std::vector<Vec3f> rim;
    for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
      double p[3];
      loops->GetPoint(i, p);
      rim.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
    xMarginLine* margin = tooth->GetMarginLine(0);
    margin->SetLinePoints(rim);
    if (margin->GetLine()) ComputePointsCentroid(margin->GetLine()->GetPoints(), seat.centre);
    seats.push_back(std::move(seat));
  }
  if (seats.empty()) {
    message = QCoreApplication::translate("xCustomAbutmentReconstruction",
                                          "The crowns on the abutments cannot be designed: no abutment has its object.");
    return false;
  }

  auto child = std::make_unique<xCrownBridgeAbutmentReconstruction>(GetName(), GetTeethLibraryGuid(),
                                                                    xCrownBridgeAbutmentReconstruction::kKind);
  child->AddTeeth(CopyTeeth());
  std::map<int, std::shared_ptr<xCrownBottom>> bottoms;
  std::map<int, int> crownIds;
  for (const Seat& seat : seats) {
    // The child's own copy of the tooth: the bottom keeps it by pointer.
    xToothInfo* tooth = child->FindToothById(seat.toothId);
    // The copies leave the margin lines behind: the child's tooth gets the rim as well.
    if (tooth) tooth->GetMarginLine(0)->SetLinePoints(FindToothById(seat.toothId)->GetMarginLine(0)->GetLinePoints());
    auto bottom = std::make_shared<xCrownBottom>(seat.mesh, tooth, GetStitchingOffset());
    if (xMeshLabel* label = bottom->GetBottomLabel()) {
      label->SetUndercutDir(seat.direction);
      const double origin[3] = {seat.centre[0], seat.centre[1], seat.centre[2]};
      label->SetUndercutOrigin(origin);
    }
    // No crown: -1, never an id that may name another document object.
    bottom->SetCrownId(seat.crownId >= 0 ? seat.crownId : -1);
    bottom->DecimateBeforeMilling = false;
    // The seat is the inner surface already: its bottom mesh and margin band follow at once, so the
    // child's crown bottoms step can go on.
    bottom->BuildInitialBottom();
    bottoms[seat.toothId] = std::move(bottom);
    if (seat.crownId >= 0) crownIds[seat.toothId] = seat.crownId;
  }
  child->TakeCrownBottoms(bottoms);
  child->SetCrownIds(crownIds);
  for (std::int32_t id : GetObjectIds()) child->AddObjectId(id);
  delegate = std::move(child);
  return true;
}
