// The implant-borne and denture records' set-up: implant parts linked to their teeth by exact FDI
// name (the tooth's type following) or, for implants without a tooth number, to the teeth chosen
// for them; the egg shell's marker registrations started at the top of each implant site's scan
// body, one denture blockout per jaw with teeth and a model; and all of it written with the
// project and read back.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "RecordProjectIO.h"
#include "xDentureReconstruction.h"
#include "xDocument.h"
#include "xEggShellReconstruction.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkDiskSource.h>
#include <vtkNew.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

struct Variants : ::testing::Test {
  CADRuntimeFixture runtime;

  xMeshLabel* Add(int kind, const QString& name, vtkPolyData* mesh, vtkTransform* place = nullptr, bool maxilla = false) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    if (place) label->SetTransform(place->GetMatrix());
    label->SetMaxilla(maxilla);
    runtime.document->GetObjects().push_back(label);
    return label.get();
  }
  static xReconstructionRecord::Teeth Teeth(std::initializer_list<const char*> codes) {
    xReconstructionRecord::Teeth teeth;
    for (const char* code : codes) teeth.push_back(std::make_unique<xToothInfo>(QString::fromLatin1(code), "{g}", 0));
    return teeth;
  }
  static xToothInfo* Tooth(const xReconstructionRecord& record, const char* fdi) {
    for (const auto& tooth : record.GetTeeth())
      if (tooth->GetFDIName() == QLatin1String(fdi)) return tooth.get();
    return nullptr;
  }
};

// A flat ring (radii 1 and 2) in its z = 0 plane: the centre of its box's top lies in the hole.
vtkSmartPointer<vtkPolyData> Ring() {
  vtkNew<vtkDiskSource> disk;
  disk->SetInnerRadius(1);
  disk->SetOuterRadius(2);
  disk->SetCircumferentialResolution(64);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(disk->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

int Linked(const std::map<int, int>& ids, const xToothInfo* tooth) {
  const auto found = ids.find(tooth->GetId());
  return found == ids.end() ? -1 : found->second;
}

}  // namespace

TEST_F(Variants, ImplantPartsLinkByExactToothNameAndMarkersStartOnTheScanBody) {
  const auto box = BoxMesh(4, 3, 2);
  xMeshLabel* implant = Add(51, "36", box);
  Add(51, "36", box);  // a second one of the name: the first wins
  xMeshLabel* abutment = Add(52, "36", box);
  vtkNew<vtkTransform> place;
  place->Translate(10, 5, -3);
  place->RotateX(90);
  xMeshLabel* scan = Add(79, "36", Ring(), place);
  xMeshLabel* secondary = Add(78, "46", box);  // 46 has no implant: a pontic keeps its part
  Add(51, "37 ", box);                         // not the tooth's exact name
  Add(51, "45", box);
  xMeshLabel* model = Add(0, "model", box);

  xEggShellReconstruction shell;
  shell.AddTeeth(Teeth({"36", "37", "46", "45"}));
  shell.AddObjectId(model->GetId());
  shell.LinkImplantObjects(shell.GetTeeth());
  const xToothInfo* t36 = Tooth(shell, "36");
  const xToothInfo* t37 = Tooth(shell, "37");
  const xToothInfo* t46 = Tooth(shell, "46");
  const xToothInfo* t45 = Tooth(shell, "45");
  EXPECT_EQ(Linked(shell.IPImplantId, t36), implant->GetId());
  EXPECT_EQ(Linked(shell.IPAbutmentId, t36), abutment->GetId());
  EXPECT_EQ(Linked(shell.IPScanAbutmentId, t36), scan->GetId());
  EXPECT_EQ(Linked(shell.IPSecondaryScanAbutmentId, t46), secondary->GetId());
  EXPECT_EQ(Linked(shell.IPImplantId, t37), -1);
  EXPECT_EQ(t36->GetType(), 0);
  EXPECT_EQ(t45->GetType(), 0);
  EXPECT_EQ(t37->GetType(), 1) << "no implant named exactly 37";
  EXPECT_EQ(t46->GetType(), 1);

  shell.PlaceMarkerRegistrations();
  // The site with a scan body: one point, on the ring's inner rim nearest the hole's centre.
  ASSERT_TRUE(t36->HasMarkerRegistration());
  xMarkerRegistration* registration = Tooth(shell, "36")->GetMarkerRegistration();
  EXPECT_EQ(registration->GetLabelId(), scan->GetId());
  EXPECT_FALSE(registration->IsRegistered()) << "the fit against the library marker comes later";
  ASSERT_EQ(registration->GetRegistrationPoints().size(), 1u);
  const Vec3f p = registration->GetRegistrationPoints()[0];
  double local[3];
  const double world[3] = {p[0], p[1], p[2]};
  scan->GetTransformInv()->TransformPoint(world, local);
  EXPECT_NEAR(local[2], 0.0, 1e-5) << "on the ring's plane";
  EXPECT_NEAR(std::hypot(local[0], local[1]), 1.0, 0.01) << "on the inner rim";
  // A site without a scan body has its registration but nothing to start from; pontics none.
  ASSERT_TRUE(t45->HasMarkerRegistration());
  EXPECT_TRUE(Tooth(shell, "45")->GetMarkerRegistration()->GetRegistrationPoints().empty());
  EXPECT_FALSE(t37->HasMarkerRegistration());
  EXPECT_FALSE(t46->HasMarkerRegistration());

  // Written with the project and read back: the links and the registration's start.
  QTemporaryDir folder;
  const SavedRecord saved = SaveRecord(shell, folder.path());
  xEggShellReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  EXPECT_EQ(read.IPImplantId, shell.IPImplantId);
  EXPECT_EQ(read.IPAbutmentId, shell.IPAbutmentId);
  EXPECT_EQ(read.IPScanAbutmentId, shell.IPScanAbutmentId);
  EXPECT_EQ(read.IPSecondaryScanAbutmentId, shell.IPSecondaryScanAbutmentId);
  xMarkerRegistration* back = Tooth(read, "36")->GetMarkerRegistration();
  EXPECT_EQ(back->GetLabelId(), scan->GetId());
  ASSERT_EQ(back->GetRegistrationPoints().size(), 1u);
  EXPECT_EQ(back->GetRegistrationPoints()[0], p);
}

// Implants whose names give no tooth are linked to the teeth the user chose for them, each with
// the parts imported right after it: two unnumbered implants of one name keep their own parts.
// A tooth with a numbered implant keeps it; a choice naming no implant or no tooth links nothing.
TEST_F(Variants, ChosenTeethTakeTheUnnumberedImplantsWithTheirOwnParts) {
  const auto box = BoxMesh(4, 3, 2);
  xMeshLabel* numbered = Add(51, "36", box);
  xMeshLabel* numberedAbutment = Add(52, "36", box);
  xMeshLabel* first = Add(51, "Implant", box);
  xMeshLabel* firstAbutment = Add(52, "Implant", box);
  xMeshLabel* firstScan = Add(79, "Implant", box);
  xMeshLabel* second = Add(51, "Implant", box);
  vtkNew<vtkTransform> place;
  place->Translate(20, 0, 0);
  xMeshLabel* secondScan = Add(78, "Implant", box, place);
  xMeshLabel* molar = Add(51, "Molar", box);
  Add(52, "37", box);  // named for 37, but 37 takes the first implant and its own parts

  xEggShellReconstruction shell;
  shell.AddTeeth(Teeth({"35", "36", "37", "38", "46"}));
  shell.LinkImplantObjects(shell.GetTeeth(), {{first->GetId(), 37},
                                              {second->GetId(), 35},
                                              {molar->GetId(), 36},  // 36 has its numbered implant
                                              {9999, 38},            // no such implant
                                              {numberedAbutment->GetId(), 46}});  // no implant
  const xToothInfo* t35 = Tooth(shell, "35");
  const xToothInfo* t36 = Tooth(shell, "36");
  const xToothInfo* t37 = Tooth(shell, "37");
  EXPECT_EQ(Linked(shell.IPImplantId, t37), first->GetId());
  EXPECT_EQ(Linked(shell.IPAbutmentId, t37), firstAbutment->GetId()) << "its own, not the one named 37";
  EXPECT_EQ(Linked(shell.IPScanAbutmentId, t37), firstScan->GetId());
  EXPECT_EQ(Linked(shell.IPSecondaryScanAbutmentId, t37), -1);
  EXPECT_EQ(Linked(shell.IPImplantId, t35), second->GetId());
  EXPECT_EQ(Linked(shell.IPSecondaryScanAbutmentId, t35), secondScan->GetId());
  EXPECT_EQ(Linked(shell.IPScanAbutmentId, t35), -1) << "the first implant's scan body shares the name only";
  EXPECT_EQ(Linked(shell.IPAbutmentId, t35), -1);
  EXPECT_EQ(Linked(shell.IPImplantId, t36), numbered->GetId());
  EXPECT_EQ(Linked(shell.IPAbutmentId, t36), numberedAbutment->GetId());
  const std::vector<std::pair<const char*, int>> types = {{"35", 0}, {"36", 0}, {"37", 0}, {"38", 1}, {"46", 1}};
  for (const auto& [fdi, type] : types) EXPECT_EQ(Tooth(shell, fdi)->GetType(), type) << fdi;
  EXPECT_EQ(Linked(shell.IPImplantId, Tooth(shell, "38")), -1);
  EXPECT_EQ(Linked(shell.IPImplantId, Tooth(shell, "46")), -1);

  // The chosen sites start their markers at their own scan bodies.
  shell.PlaceMarkerRegistrations();
  EXPECT_EQ(Tooth(shell, "37")->GetMarkerRegistration()->GetLabelId(), firstScan->GetId());
  EXPECT_EQ(Tooth(shell, "35")->GetMarkerRegistration()->GetLabelId(), secondScan->GetId());
}

TEST(ImplantNames, OnlyTheExactTwoDigitsOfAToothGiveOne) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"36", 36}, {"11", 11}, {"48", 48}, {"21", 21}, {"19", 0}, {"10", 0}, {"49", 0}, {"51", 0},
      {"09", 0},  {" 36", 0}, {"36 ", 0}, {"3", 0},   {"136", 0}, {"", 0},  {"Implant", 0}};
  for (const auto& [name, code] : cases) EXPECT_EQ(xImplantReconstruction::ToothOfImplantName(name), code) << name;
}

TEST_F(Variants, ADentureGetsABlockoutPerJawWithTeethAndModel) {
  const auto box = BoxMesh(4, 3, 2);
  xMeshLabel* mandible = Add(0, "Model Mandible", box, nullptr, false);
  xMeshLabel* maxilla = Add(0, "Model Maxilla", box, nullptr, true);

  struct Case {
    const char* name;
    std::initializer_list<const char*> teeth;
    bool withMaxilla;
    std::vector<int> jaws;
  };
  const Case cases[] = {
      {"both jaws", {"36", "16"}, true, {0, 1}},
      {"lower teeth only", {"36", "46"}, true, {0}},
      {"upper teeth without an upper model", {"36", "16"}, false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xDentureReconstruction denture;
    denture.AddTeeth(Teeth(c.teeth));
    denture.AddObjectId(mandible->GetId());
    if (c.withMaxilla) denture.AddObjectId(maxilla->GetId());
    denture.InitBlockouts(false);
    EXPECT_TRUE(denture.GetBlockouts().empty()) << "nothing is made without the create flag";
    denture.InitBlockouts(true);
    std::vector<int> jaws;
    for (const auto& entry : denture.GetBlockouts()) {
      jaws.push_back(entry.first);
      EXPECT_TRUE(entry.second->OwnElement);
      EXPECT_EQ(entry.second->GetModel(), entry.first == 1 ? maxilla : mandible) << "works on its jaw's model";
      EXPECT_EQ(entry.second->GetBlockoutSurface(), nullptr);
    }
    EXPECT_EQ(jaws, c.jaws);
  }

  // Written with the project: each blockout under its jaw's key, back with its operations.
  xDentureReconstruction denture;
  denture.AddTeeth(Teeth({"36", "16"}));
  denture.AddObjectId(mandible->GetId());
  denture.AddObjectId(maxilla->GetId());
  denture.InitBlockouts(true);
  denture.GetBlockout(1)->SetBlockoutModelId(41);
  QTemporaryDir folder;
  const SavedRecord saved = SaveRecord(denture, folder.path());
  EXPECT_TRUE(saved.xml.contains("<BlockoutReconstructions Count=\"2\">"));
  xDentureReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  ASSERT_EQ(read.GetBlockouts().size(), 2u);
  EXPECT_EQ(read.GetBlockout(1)->BlockoutModelId, 41);
  EXPECT_EQ(read.GetBlockout(0)->BlockoutModelId, -1);
  EXPECT_EQ(read.GetBlockout(1)->GetModel(), maxilla);
  // A blockout without its jaw fails the read.
  QByteArray broken = saved.xml;
  broken.replace("Key=\"1\"", "Key=\"x\"");
  xDentureReconstruction refused;
  EXPECT_FALSE(LoadRecord({broken, saved.data}, folder.path(), refused));
}
