// The custom-abutment reconstruction's shrinking branch and its screw-access pillars: the pillars
// go into the crown shrinks and back, and the screw channels are cut out of the shrunk crowns.
#include "xCustomAbutmentReconstruction.h"

#include "RunCarveBoolean.h"
#include "xBooleanOperandNames.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xToothInfo.h"
#include "xToothMessages.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

namespace {

// The old protected region survives the cut; the new channel wall is protected too.
constexpr double kRegionProtection = 1e-4;
constexpr double kChannelProtection = 0.01;

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CustomAbutmentReconstruction: " + text).toStdString());
}

}  // namespace

void xCustomAbutmentReconstruction::AttachPillarsToShrinks() {
  for (const auto& entry : CrownShrinks) {
    if (!entry.second) continue;
    const auto pillar = Pillars.find(entry.first);
    if (pillar != Pillars.end()) entry.second->SetPillar(pillar->second);
  }
  Pillars.clear();
}

void xCustomAbutmentReconstruction::ReturnPillarsFromShrinks() {
  Pillars.clear();
  for (const auto& entry : CrownShrinks) {
    if (!entry.second) continue;
    std::shared_ptr<xPillar>& held = entry.second->GetRootPillarSlot();
    if (held) Pillars[entry.first] = std::move(held);
    held.reset();
  }
}

bool xCustomAbutmentReconstruction::CutShrinkScrewAccesses() {
  const std::string title = "Screw Access";
  // Every tooth's failure in one box, each line naming its tooth: the boxes would read the same.
  xToothMessages failures;
  for (const auto& entry : CrownShrinks) {
    if (!entry.second) continue;
    xMeshLabel* shrunk = entry.second->GetShrinkedMesh();
    xPillar* pillar = entry.second->GetRootPillar();
    if (!shrunk || !pillar) continue;
    pillar->ApplyOffset(0, 0);
    vtkNew<vtkPolyData> channel;
    pillar->GetMesh(channel);
    vtkNew<vtkPolyData> region;
    shrunk->ExtractMarkedRegion(region, false, true, false);
    vtkNew<vtkPolyData> work;
    shrunk->GetWorldMesh(work);
    const BooleanResult outcome = RunCarveBoolean(work, channel, work, nullptr, 2, false, title, false, false, nullptr, true);
    if (!outcome.ok) {
      // The crown would go on without its channel unnoticed: say so; it keeps its shape.
      const xToothInfo* tooth = FindToothById(entry.first);
      const QString name = tooth ? tooth->GetFDIName() : QString::number(entry.first);
      Log(QStringLiteral("\"%1\": the boolean failed on the shrunk crown of tooth %2: %3")
              .arg(QString::fromStdString(title), name, QString::fromStdString(outcome.message)));
      failures.Add(name, QCoreApplication::translate("xCustomAbutmentReconstruction",
                                                     "A screw channel could not be cut: the boolean failed.\n%1")
                             .arg(WithOperandsNamed(
                                 UserTextOfBooleanMessage(outcome.message),
                                 QCoreApplication::translate("xCustomAbutmentReconstruction", "The shrunk crown of tooth %1")
                                     .arg(name),
                                 QCoreApplication::translate("xCustomAbutmentReconstruction", "The screw channel"))));
    }
    shrunk->SetMesh(work, true);
    if (region->GetNumberOfPoints() > 0)
      shrunk->ProtectNearMesh(region, false, kRegionProtection);
    else
      shrunk->InitProtectionMask(false);
    shrunk->ProtectNearMesh(channel, true, kChannelProtection);
  }
  failures.Show(QCoreApplication::translate("xCustomAbutmentReconstruction", "Screw Access"));
  return failures.IsEmpty();
}
