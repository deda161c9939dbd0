// The emergence profiles as the user leaves them, against their crown bottoms.  The detection
// keeps a profile off a bottom that sinks below its rim, but the editing tool moves the profile's
// points freely: one dragged in under the rim takes the profile through the bottom's wall, and
// the crown closed over the two crosses itself.  The minimal thickness, the screw channel and the
// abutment and bar merges then fail with a message about a self-intersecting mesh, far from the
// cause; so the teeth are named when the profile step is left.  The user's points stay as they
// were put: the step goes on, and the warning says how to mend it.
#include "xCrownBridgeReconstruction.h"

#include "MessageSink.h"
#include "xBottomSurface.h"
#include "xBoundaryStitcher.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xSunkenSiteProfile.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace profile_check {

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeReconstruction", text); }

}  // namespace profile_check

QStringList xCrownBridgeReconstruction::TeethWithProfileCrossingBottom() const {
  QStringList teeth;
  for (const auto& entry : CrownBottoms) {
    const xCrownBottom* bottom = entry.second.get();
    const xToothInfo* tooth = FindToothById(entry.first);
    if (!bottom || !bottom->EmergencyProfile || !tooth) continue;
    const xMeshLabel* created = FindDocumentMesh(bottom->CreatedId);
    if (!created) continue;
    // The bottom, its rim and its axis as the detection took them.
    vtkNew<vtkPolyData> world;
    created->GetWorldMesh(world);
    vtkNew<vtkPoints> rim;
    xBoundaryStitcher::LongestRim(world, rim);
    float axis[3];
    created->GetUndercutDirF(axis);
    if (ProfileCrossesSunkenBottom(rim, world, axis, bottom->EmergencyProfile->GetProfileMesh()))
      teeth << tooth->GetFDIName();
  }
  return teeth;
}

void xCrownBridgeReconstruction::WarnOfProfilesCrossingBottoms() const {
  const QStringList teeth = TeethWithProfileCrossingBottom();
  if (teeth.isEmpty()) return;
  QStringList lines;
  for (const QString& tooth : teeth)
    lines << profile_check::Tr("The emergency profile of tooth %1 runs through its crown bottom under the rim.").arg(tooth);
  lines << profile_check::Tr("Go back to \"Edit Emergency Profile\" and move its points out past the rim, or detect the profile "
              "again: otherwise the merged crown crosses itself, and its minimal thickness and screw channel "
              "cannot be made.");
  vl::ShowOkMessage(vl::MessageKind::Warning, profile_check::Tr("Edit Emergency Profile"), lines.join(QLatin1Char('\n')));
}
