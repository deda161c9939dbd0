#include "xSunkenSiteProfile.h"

#include "xEmergenceLine.h"
#include "xEmergencyProfile.h"
#include "xMeshAppend.h"
#include "xMeshRepair.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

namespace {

// The room is widened in steps this wide up to the last: past a millimetre the line would leave
// the gum the user drew it on.
constexpr double kRoomStep = 0.1;
constexpr double kMostExtraRoom = 0.8;

// True when the profile's triangles cross the bottom's (or a test could not be made: then the
// line is kept as the widest room leaves it).
bool CrossesBottom(vtkPolyData* profile, vtkPolyData* bottom) {
  vtkNew<vtkPolyData> joined;
  std::vector<vtkPolyData*> parts{bottom, profile};
  ::AppendMeshes(parts, joined, false, false, false);
  vtkNew<vtkPoints> corners;
  if (!SelfCrossingCorners(joined, corners)) return true;
  return corners->GetNumberOfPoints() > 0;
}

}  // namespace

xSunkenSiteProfile BuildSunkenSiteProfile(vtkPoints* rim, vtkPolyData* bottom, const float axis[3], vtkPoints* line) {
  xSunkenSiteProfile result;
  // Only a bottom that sinks can be crossed from below its rim.  One that sinks is checked even
  // when no point of the line lay under the rim: a local high of the rim, or a wall reaching out
  // under it, still meets a profile drawn clear of the clearance.
  const bool sinks = BottomSinksBelowRim(rim, bottom, axis);
  for (double room = 0.0;; room += kRoomStep) {
    const bool widest = room + kRoomStep > kMostExtraRoom + 1e-9;
    auto kept = vtkSmartPointer<vtkPoints>::New();
    kept->DeepCopy(line);
    const int moved = KeepEmergenceLineOutsideSunkenBottom(rim, bottom, axis, kept, room);
    // A wider room that still moves no point gives the line, and so the profile, already checked.
    if (room > 0.0 && moved == 0) {
      result.extraRoom = room;
      if (widest) return result;
      continue;
    }
    result.moved = moved;
    result.extraRoom = room;
    result.line = kept;
    result.profile = std::make_shared<xEmergencyProfile>(rim, kept, axis);
    if (!sinks) return result;
    vtkPolyData* mesh = result.profile->GetProfileMesh();
    result.crosses = !mesh || CrossesBottom(mesh, bottom);
    if (!result.crosses || widest) return result;
  }
}

bool ProfileCrossesSunkenBottom(vtkPoints* rim, vtkPolyData* bottom, const float axis[3], vtkPolyData* profile) {
  if (!profile || profile->GetNumberOfCells() == 0 || !BottomSinksBelowRim(rim, bottom, axis)) return false;
  return CrossesBottom(profile, bottom);
}
