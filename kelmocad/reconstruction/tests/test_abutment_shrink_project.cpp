// Abutment shrinks that a stored project gives a custom abutment reconstruction at "Screw
// Access": the project opens with each shrink on its tooth's pillar and bottom, the shrinks build
// their bodies and the project saved again reopens with the bodies and the values the user gave.
// The pillars a shrink stands on go and come with the steps (Back from "Screw Access" takes them,
// Next makes new ones): the shrink then stands on the pillar of its tooth, or on none.
//
// VL_SHRINK_PROJECT_FROM and VL_SHRINK_PROJECT_TO (paths of .vnpr files) turn a walked project
// whose custom abutment reconstruction has pillars into one that also holds abutment shrinks.
#include "AbutmentShrinkProjectWriter.h"
#include "BarWorkflowJaw.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xPillar.h"
#include "xReconstructionProjectRecords.h"
#include "xSceneProjectRecords.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vtkPolyData.h>

#include <map>

namespace {

struct Jaw : barjaw::ImplantJaw<xCustomAbutmentReconstruction> {
  Jaw() : ImplantJaw(std::make_unique<xCustomAbutmentReconstruction>("Manual implant", "{lib}", 2)) {}
  void ToScrewAccess() {
    record.SetWizardStep(6);
    record.NextStep(0);
    ASSERT_EQ(record.GetWizardStep(), 7);
    StandPillars();
  }
};

// The first reconstruction of the document as the custom abutment kind.
xCustomAbutmentReconstruction* CustomOf(const CADRuntimeFixture& runtime) {
  if (runtime.document->GetReconstructions().empty()) return nullptr;
  return dynamic_cast<xCustomAbutmentReconstruction*>(runtime.document->GetReconstructions()[0].get());
}

std::map<int, xAbutmentShrink*> ShrinksByTooth(const xCustomAbutmentReconstruction& record) {
  std::map<int, xAbutmentShrink*> out;
  for (xAbutmentShrink* shrink : record.GetAbutmentShrinks())
    if (const xToothInfo* tooth = record.FindToothOfShrink(shrink)) out[tooth->GetId()] = shrink;
  return out;
}

void Register() {
  RegisterSceneProjectRecords();
  RegisterReconstructionProjectRecords();
}

}  // namespace

TEST(AbutmentShrinkProject, ShrinksReadFromAProjectAreShrunkAndSavedAgain) {
  Register();
  QTemporaryDir dir;
  {
    Jaw f;
    f.ToScrewAccess();
    ASSERT_TRUE(shrinkproject::GiveAbutmentShrinks(f.record, dir.path()));
    f.runtime.document->GetReconstructions().push_back(std::move(f.owned));
    f.runtime.document->SetMode(3);
    ASSERT_TRUE(f.runtime.document->SaveProject(dir.path(), "case"));
  }
  AbutmentShrinkValues values;
  values.ShrinkValue = 0.6f;
  values.FlatTop = true;
  std::map<int, vtkIdType> shrunkPoints;
  {
    CADRuntimeFixture opened;
    opened.document->SetMode(3);
    ASSERT_TRUE(opened.document->LoadProject(dir.path(), "case"));
    xCustomAbutmentReconstruction* read = CustomOf(opened);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetWizardStep(), 7);
    const std::map<int, xPillar*> pillars = read->GetPillarsByTooth();
    const std::map<int, xAbutmentShrink*> shrinks = ShrinksByTooth(*read);
    ASSERT_EQ(shrinks.size(), 2u) << "one shrink under each tooth";
    for (const auto& [tooth, shrink] : shrinks) {
      SCOPED_TRACE(tooth);
      EXPECT_EQ(shrink->GetPillar(), pillars.at(tooth)) << "the shrink stands on its tooth's pillar";
      EXPECT_EQ(shrink->GetBottom(), read->GetCrownBottom(tooth));
      ASSERT_TRUE(shrink->ApplyShrink(values));
      ASSERT_TRUE(shrink->HasTempMesh());
      shrunkPoints[tooth] = shrink->GetWorkMesh()->GetNumberOfPoints();
    }
    ASSERT_TRUE(opened.document->SaveProject(dir.path(), "again"));
  }
  CADRuntimeFixture reopened;
  reopened.document->SetMode(3);
  ASSERT_TRUE(reopened.document->LoadProject(dir.path(), "again"));
  xCustomAbutmentReconstruction* read = CustomOf(reopened);
  ASSERT_NE(read, nullptr);
  const std::map<int, xAbutmentShrink*> shrinks = ShrinksByTooth(*read);
  ASSERT_EQ(shrinks.size(), 2u);
  for (const auto& [tooth, shrink] : shrinks) {
    SCOPED_TRACE(tooth);
    EXPECT_FLOAT_EQ(shrink->GetParams().ShrinkValue, 0.6f);
    EXPECT_TRUE(shrink->IsFlatTop());
    ASSERT_TRUE(shrink->HasTempMesh()) << "the shrunk body comes back with the project";
    EXPECT_EQ(shrink->GetWorkMesh()->GetNumberOfPoints(), shrunkPoints.at(tooth));
  }
}

TEST(AbutmentShrinkProject, ShrinksFollowThePillarsTheStepsTakeAndMake) {
  Register();
  QTemporaryDir dir;
  Jaw f;
  f.ToScrewAccess();
  ASSERT_TRUE(shrinkproject::GiveAbutmentShrinks(f.record, dir.path()));
  f.record.PreviousStep();
  ASSERT_EQ(f.record.GetWizardStep(), 6);
  ASSERT_TRUE(f.record.GetPillarsByTooth().empty());
  for (xAbutmentShrink* shrink : f.record.GetAbutmentShrinks()) {
    EXPECT_EQ(shrink->GetPillar(), nullptr) << "no shrink keeps a pillar that is gone";
    double centre[3];
    shrink->GetCenter(centre);
    double origin[3] = {0, 0, 0};
    shrink->GetWorkLabel()->GetTransform()->TransformPoint(origin, origin);
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(centre[c], origin[c]);
  }
  f.record.NextStep(0);
  ASSERT_EQ(f.record.GetWizardStep(), 7);
  const std::map<int, xPillar*> pillars = f.record.GetPillarsByTooth();
  ASSERT_FALSE(pillars.empty());
  for (const auto& [tooth, shrink] : ShrinksByTooth(f.record)) {
    const auto pillar = pillars.find(tooth);
    EXPECT_EQ(shrink->GetPillar(), pillar == pillars.end() ? nullptr : pillar->second) << tooth;
  }
}

// The writer for walked projects: it runs only when both paths are given.  The walked camera
// ("View3D") is read by no 3D view here: it is taken out for the load and put back into the
// written project.
TEST(AbutmentShrinkProject, WritesAWalkedProjectWithShrinks) {
  const QString from = qEnvironmentVariable("VL_SHRINK_PROJECT_FROM"), to = qEnvironmentVariable("VL_SHRINK_PROJECT_TO");
  if (from.isEmpty() || to.isEmpty()) GTEST_SKIP() << "VL_SHRINK_PROJECT_FROM and VL_SHRINK_PROJECT_TO not set";
  vltest::App();
  Register();
  const QFileInfo in(from), out(to);
  QTemporaryDir scratch;
  QFile source(from);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  QDomDocument xml;
  ASSERT_TRUE(xml.setContent(&source));
  QDomElement root = xml.documentElement();
  const QDomNode camera = root.removeChild(root.firstChildElement("View3D"));
  QFile copy(scratch.filePath("walked.vnpr"));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(xml.toByteArray(1));
  copy.close();
  ASSERT_TRUE(QFile::link(in.absolutePath() + "/" + in.completeBaseName() + ".vnbd", scratch.filePath("walked.vnbd")));

  CADRuntimeFixture runtime;
  runtime.document->SetMode(3);
  runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
  ASSERT_TRUE(runtime.document->LoadProject(scratch.path(), "walked"));
  int given = 0;
  for (const auto& reconstruction : runtime.document->GetReconstructions()) {
    auto* custom = dynamic_cast<xCustomAbutmentReconstruction*>(reconstruction.get());
    if (custom && custom->GetKind() == 2 && shrinkproject::GiveAbutmentShrinks(*custom, scratch.path())) ++given;
  }
  ASSERT_GT(given, 0) << "no custom abutment reconstruction with pillars";
  ASSERT_TRUE(runtime.document->SaveProject(out.absolutePath(), out.completeBaseName()));
  if (camera.isNull()) return;
  QFile written(to);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QDomDocument result;
  ASSERT_TRUE(result.setContent(&written));
  written.close();
  QDomElement top = result.documentElement();
  top.insertAfter(result.importNode(camera, true), top.firstChildElement("Mode"));
  ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
  written.write(result.toByteArray(1));
}
