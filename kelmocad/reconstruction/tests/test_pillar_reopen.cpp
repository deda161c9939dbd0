// Pillars of the custom-abutment (kind 2) and implant waxup-bridge (kind 3) reconstructions
// saved in a project and reopened in a fresh document: each stands where it stood (its body's
// placement, its axis, its slot's move), keeps its values, and a second save of the reopened
// project gives the same files byte for byte (but for the time stamp), however Qt salts its hashes.  A project written before the placement was stored
// puts each pillar back where its crown bottom places a new one.
#include "../crownbridge/tests/WaxupFixture.h"
#include "xCustomAbutmentReconstruction.h"
#include "xMarginLine.h"
#include "xPillar.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

using Bounds = std::array<double, 6>;

Bounds WorldBounds(vtkPolyData* local, vtkTransform* transform) {
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(local);
  move->SetTransform(transform);
  move->Update();
  Bounds b{};
  move->GetOutput()->GetBounds(b.data());
  return b;
}

// What a reopened pillar has to show again.
struct Placement {
  std::array<double, 16> transform{}, total{};
  std::array<double, 3> axis{};
  xPillarParameters params;
  Bounds body{}, slot{};
};

Placement Take(const xPillar& pillar) {
  Placement p;
  vtkMatrix4x4::DeepCopy(p.transform.data(), pillar.GetTransform()->GetMatrix());
  vtkMatrix4x4::DeepCopy(p.total.data(), pillar.GetTotalTransform()->GetMatrix());
  pillar.GetAxis(p.axis.data());
  p.params = pillar.GetParameters();
  p.body = WorldBounds(pillar.GetBodyMeshData(), pillar.GetTransform());
  vtkNew<vtkPolyData> slot;
  pillar.GetMesh(slot);
  slot->GetBounds(p.slot.data());
  return p;
}

void ExpectSame(const Placement& read, const Placement& saved) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(read.transform[i], saved.transform[i], 1e-12) << "Transform element " << i;
    EXPECT_NEAR(read.total[i], saved.total[i], 1e-6) << "total transform element " << i;
  }
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(read.axis[a], saved.axis[a], 1e-12);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(read.body[k], saved.body[k], 1e-6) << "body bound " << k;
    EXPECT_NEAR(read.slot[k], saved.slot[k], 1e-6) << "slot bound " << k;
  }
  EXPECT_FLOAT_EQ(read.params.PillarHeight, saved.params.PillarHeight);
  EXPECT_FLOAT_EQ(read.params.PillarOffset, saved.params.PillarOffset);
  EXPECT_FLOAT_EQ(read.params.PillarOuterRadii, saved.params.PillarOuterRadii);
  EXPECT_FLOAT_EQ(read.params.SlotRadii, saved.params.SlotRadii);
  EXPECT_EQ(read.params.Inclined, saved.params.Inclined);
  EXPECT_FLOAT_EQ(read.params.InclinedInclination, saved.params.InclinedInclination);
}

std::unique_ptr<xWaxupBridgeReconstruction> MakeRecord(int kind) {
  if (kind == 2) return std::make_unique<xCustomAbutmentReconstruction>("Manual implant", "{lib}", 2);
  return std::make_unique<xWaxupBridgeReconstruction>("Bridge", "{lib}", 3);
}

// The file's bytes; in the project file the save's time stamp is blanked, it is the one value a
// later save must change.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  const QByteArray key = "Timestamp=\"";
  const int at = bytes.indexOf(key);
  if (at >= 0) {
    const int end = bytes.indexOf('"', at + key.size());
    if (end > at) bytes.replace(at, end - at + 1, "Timestamp=\"\"");
  }
  return bytes;
}

xWaxupBridgeReconstruction* Reopen(CADRuntimeFixture& runtime, const QString& folder) {
  runtime.document->SetMode(3);
  if (!runtime.document->LoadProject(folder, "case") || runtime.document->GetReconstructions().size() != 1)
    return nullptr;
  return dynamic_cast<xWaxupBridgeReconstruction*>(runtime.document->GetReconstructions()[0].get());
}

}  // namespace

TEST(PillarReopen, EachPillarStandsWhereItStoodWithItsValuesAndTheSecondSaveIsTheFirst) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    QTemporaryDir dir;
    const QString first = dir.filePath("first"), second = dir.filePath("second");
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
    std::map<int, Placement> saved;
    {
      QApplication* app = vltest::App();
      (void)app;
      CADRuntimeFixture runtime;
      std::unique_ptr<xWaxupBridgeReconstruction> record = MakeRecord(kind);
      waxupfixture::Arch arch{*runtime.document, *record};
      record->SetWizardStep(7);
      // Tilted implants away from the origin, a body of 0.5 (the panel's least height), the
      // second one inclined and its slot moved by the user.
      for (int i = 0; i < 2; ++i) {
        auto pillar = std::make_shared<xPillar>(nullptr, true);
        xPillarParameters params = pillar->GetParameters();
        params.PillarHeight = 0.5f;
        params.PillarOuterRadii = 2.95f;
        params.SlotRadii = 1.5f;
        params.Inclined = i == 1;
        params.InclinedInclination = i == 1 ? 12.0f : 0.0f;
        pillar->SetParams(params);
        vtkTransform* place = pillar->GetTransform();
        place->PostMultiply();
        place->RotateY(8.0 * (i + 1));
        place->RotateZ(-15.0);
        place->Translate(waxupfixture::kToothX[i], 0.75, -1.25);
        if (i == 1) pillar->GetSlotTransform()->Translate(0.3, -0.2, 0.0);
        record->Pillars[waxupfixture::kTeeth[i]] = pillar;
        saved[waxupfixture::kTeeth[i]] = Take(*pillar);
      }
      runtime.document->GetReconstructions().push_back(std::move(record));
      runtime.document->SetMode(3);
      // Each run of the program salts Qt's hashes differently: so do the two saves here.
      qSetGlobalQHashSeed(1234);
      ASSERT_TRUE(runtime.document->SaveProject(first, "case"));
    }

    CADRuntimeFixture reloaded;
    xWaxupBridgeReconstruction* read = Reopen(reloaded, first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), kind);
    ASSERT_EQ(read->Pillars.size(), 2u);
    for (const auto& [tooth, pillar] : read->Pillars) {
      SCOPED_TRACE(tooth);
      ASSERT_NE(pillar, nullptr);
      EXPECT_TRUE(pillar->HasStoredTransform());
      ExpectSame(Take(*pillar), saved.at(tooth));
    }

    qSetGlobalQHashSeed(98765);
    ASSERT_TRUE(reloaded.document->SaveProject(second, "case"));
    qSetGlobalQHashSeed(-1);
    for (const char* file : {"case.vnpr", "case.vnbd"}) {
      const QByteArray a = Bytes(first + "/" + file), b = Bytes(second + "/" + file);
      EXPECT_FALSE(a.isEmpty()) << file;
      EXPECT_TRUE(a == b) << file << " differs after reopening and saving again";
    }
  }
}

// A project written before pillars stored their placement: the pillar is placed again from its
// crown bottom (margin line, created object, insertion direction), as "Screw Access" placed it.
TEST(PillarReopen, APillarWithoutAStoredPlacementStandsOnItsCrownBottomAgain) {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
  QTemporaryDir dir;
  std::map<int, Placement> made;
  {
    QApplication* app = vltest::App();
    (void)app;
    CADRuntimeFixture runtime;
    auto record = MakeRecord(2);
    waxupfixture::Arch arch{*runtime.document, *record};
    // Each bottom cut on its stump, inside a traced margin circle.
    for (int i = 0; i < 2; ++i) {
      const int id = waxupfixture::kTeeth[i];
      xToothInfo* tooth = record->FindToothById(id);
      xMarginLine* line = tooth->GetMarginLine(0);
      for (int k = 0; k < 36; ++k) {
        const double a = 2 * M_PI * k / 36;
        line->AddLinePoint({float(waxupfixture::kToothX[i] + waxupfixture::kMarginRadius * std::cos(a)),
                            float(waxupfixture::kMarginRadius * std::sin(a)), 0.0f});
      }
      const std::shared_ptr<xCrownBottom> old = record->CrownBottoms.at(id);
      auto bottom = std::make_shared<xCrownBottom>(old->GetCreatedMesh()->GetMesh(), tooth, 0.05f);
      // The fixture's stumps rise along +z, whichever jaw the tooth's name gives.
      const double up[3] = {0, 0, 1};
      bottom->GetBottomLabel()->SetUndercutDir(up);
      bottom->CreatedId = old->CreatedId;
      bottom->MinimalThicknessId = old->MinimalThicknessId;
      record->CrownBottoms[id] = bottom;
    }
    record->SetWizardStep(7);
    record->CreatePillars();
    ASSERT_EQ(record->Pillars.size(), 2u);
    for (const auto& [tooth, pillar] : record->Pillars) {
      ASSERT_NE(pillar, nullptr);
      made[tooth] = Take(*pillar);
    }
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->SetMode(3);
    ASSERT_TRUE(runtime.document->SaveProject(dir.path(), "case"));
  }
  // Take the stored placements out, as the older writer left them out.
  const QString path = dir.filePath("case.vnpr");
  QDomDocument doc;
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && doc.setContent(&file));
  }
  const QDomNodeList pillars = doc.elementsByTagName("Pillar");
  int removed = 0;
  for (int i = 0; i < pillars.size(); ++i) {
    QDomElement pillar = pillars.at(i).toElement();
    for (const char* key : {"Transform", "CustomTransform"}) {
      const QDomElement child = pillar.firstChildElement(key);
      if (!child.isNull()) removed += !pillar.removeChild(child).isNull();
    }
  }
  ASSERT_EQ(removed, 4);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(doc.toByteArray(1));
  }

  CADRuntimeFixture reloaded;
  xWaxupBridgeReconstruction* read = Reopen(reloaded, dir.path());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Pillars.size(), 2u);
  for (const auto& [tooth, pillar] : read->Pillars) {
    SCOPED_TRACE(tooth);
    EXPECT_FALSE(pillar->HasStoredTransform());
    const Placement now = Take(*pillar);
    ExpectSame(now, made.at(tooth));
    EXPECT_NEAR(now.transform[3], waxupfixture::kToothX[tooth == waxupfixture::kTeeth[0] ? 0 : 1], 0.5)
        << "on its own stump, not at the origin";
  }
}
