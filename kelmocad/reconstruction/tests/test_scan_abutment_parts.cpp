// The implant parts of the kinds on scan bodies: placed from the marker registration's library
// entry at its pose, only for implant teeth with an entry; the support bottoms on the supports;
// both kept in the record and read back; and taken away again.
#include "../crownbridge/tests/ShellFixture.h"
#include "RecordProjectIO.h"
#include "MarkerFitFixture.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "../../core/tests/TestLog.h"
#include "xDocumentProject.h"
#include "xImplantLibraryEntry.h"
#include "xMarkerRegistration.h"
#include "xMeshLabel.h"
#include "xScanAbutmentReconstruction.h"
#include "xToothInfo.h"

#include "../../core/tests/CADRuntimeFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

namespace {

using markerfit::WriteStl;

// An entry with an implant and a support file, no screw file.
std::unique_ptr<xImplantLibraryEntry> Entry(const QString& folder) {
  // The bare file names in the XML below have to match these two, and the folder reaches the entry
  // through its constructor.
  WriteStl(folder + "/implant.stl", vltest::SphereMesh(12, 8, 1.0));
  WriteStl(folder + "/support.stl", shellfixture::Abutment());
  QDomDocument doc;
  doc.setContent(QStringLiteral("<Library><ImplantFilename>implant.stl</ImplantFilename>"
                                "<SupportFilename>support.stl</SupportFilename></Library>"));
  auto entry = std::make_unique<xImplantLibraryEntry>(folder);
  xSerialize::ReadChildren(entry.get(), doc.documentElement(), nullptr, false);
  return entry;
}

}  // namespace

// One record is carried through creating, building, saving, reading and deleting, in that order.
// Each stage uses the ids the earlier one left, so a block can't be moved on its own.
TEST(ScanAbutmentParts, ThePartsStandAtTheMarkerTheSupportCarriesTheBottomAndBothAreKept) {
  vltest::App();
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  // Declared before the record and so destroyed after it: the registrations are handed this entry
  // as a raw pointer.
  const std::unique_ptr<xImplantLibraryEntry> entry = Entry(folder.path());
  xScanAbutmentReconstruction record;
  record.SetIdentity("Scan", "", 5);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QString("11"), "", 0));  // implant, entry
  teeth.push_back(std::make_unique<xToothInfo>(QString("12"), "", 0));  // implant, no entry yet
  teeth.push_back(std::make_unique<xToothInfo>(QString("13"), "", 1));  // no implant
  record.AddTeeth(std::move(teeth));
  xToothInfo* implant = record.FindToothById(0);
  // The teeth were built without ids. The lookups by 0 and 2 rely on the record numbering them in
  // the order added, which this confirms for the first.
  ASSERT_EQ(implant->GetFDIName(), "11");
  xMarkerRegistration* registration = implant->GetMarkerRegistration();
  registration->SetLibraryEntry(entry.get());
  registration->GetMarkerMesh()->DeepCopy(vltest::SphereMesh(8, 6, 0.5));
  // vtkTransform premultiplies by default, so a point is turned first and then moved. The origin
  // lies on the turning axis and ends at (5, 0, 0).
  registration->GetTransform()->Translate(5, 0, 0);
  registration->GetTransform()->RotateX(90);
  // Tooth 13 gets an entry too, so only its type can keep it from getting parts, while tooth 12
  // has the right type but no entry. Each condition is thus tested by itself.
  record.FindToothById(2)->GetMarkerRegistration()->SetLibraryEntry(entry.get());
  // An arbitrary id with no object made for it here. It turns up again as the bottom's CrownId,
  // which shows that the bottom finds its crown under its tooth's key.
  record.CrownId[0] = 4242;

  record.CreateImplantParts();
  EXPECT_EQ(record.MarkerId.size(), 1u);
  EXPECT_EQ(record.ImplantId.size(), 1u);
  EXPECT_EQ(record.SupportId.size(), 1u);
  EXPECT_TRUE(record.ScrewId.empty()) << "the entry names no screw";
  for (const auto& [map, kind] : std::vector<std::pair<std::map<int, int>*, int>>{
           {&record.MarkerId, 14}, {&record.ImplantId, 22}, {&record.SupportId, 65}}) {
    SCOPED_TRACE(kind);
    // The maps go from tooth id to document object id. The cast gives null both for a missing
    // object and for one of another class.
    auto* part = dynamic_cast<xMeshLabel*>(runtime.document->FindObject(map->at(0)));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetKind(), kind);
    EXPECT_EQ(part->GetName(), "11");
    EXPECT_TRUE(part->IsMaxilla());
    EXPECT_GT(part->GetMesh()->GetNumberOfPolys(), 0);
    double world[3];
    const double origin[3] = {0, 0, 0};
    part->GetTransform()->TransformPoint(origin, world);
    EXPECT_NEAR(world[0], 5, 1e-9);
    double axis[3];
    // The turn takes (0, 0, 1) to (0, -sin 90, cos 90) = (0, -1, 0), so the direction has to
    // follow the marker's pose.
    part->GetUndercutDir(axis);
    EXPECT_NEAR(axis[0], 0, 1e-9);
    EXPECT_NEAR(axis[1], -1, 1e-9) << "z turned about x by 90 degrees";
    EXPECT_NEAR(axis[2], 0, 1e-9);
    EXPECT_EQ(runtime.document->GetSelection().back()->GetKind(), 65) << "the parts end the selection";
  }

  // Has to come after the parts are created, since the bottom refers to its support by id.
  record.BuildSupportBottoms(true);
  ASSERT_EQ(record.SupportBottoms.size(), 1u);
  const xSupportBottom* bottom = record.GetSupportBottom(implant);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->GetSupportId(), record.SupportId.at(0));
  EXPECT_EQ(bottom->CrownId, 4242);

  // Kept in the record and read back.
  const SavedRecord saved = SaveRecord(record, folder.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement own = doc.documentElement().firstChildElement();
  for (const char* list : {"MarkerIds", "ImplantIds", "SupportIds"})
    EXPECT_EQ(own.firstChildElement(list).attribute("Count"), "1") << list;
  EXPECT_TRUE(own.firstChildElement("ScrewIds").isNull()) << "an empty map writes nothing";
  EXPECT_EQ(own.firstChildElement("SupportBottoms").firstChildElement("SupportBottom").attribute("Key"), "0");
  xScanAbutmentReconstruction read;
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  // Comparing whole maps checks keys and object ids together: reading must not renumber either.
  EXPECT_EQ(read.MarkerId, record.MarkerId);
  EXPECT_EQ(read.ImplantId, record.ImplantId);
  EXPECT_EQ(read.SupportId, record.SupportId);
  ASSERT_EQ(read.SupportBottoms.size(), 1u);
  // The bottom has to point at the tooth owned by the record just read, not at the one in the
  // record that was saved.
  EXPECT_EQ(read.SupportBottoms.begin()->second->GetToothInfo(), read.FindToothById(0));
  // Saving again must give the same text, which also catches a written value that is lost in
  // reading and not compared above.
  EXPECT_EQ(SaveRecord(read, folder.path()).xml, saved.xml);
  {
    // A bottom whose "Key" names no tooth of the record is left out, and the log says so.
    TestLog log;
    SavedRecord stray = saved;
    stray.xml.replace("<SupportBottom Key=\"0\"", "<SupportBottom Key=\"7\"");
    // QString::replace does nothing when the text isn't found, so without this check a change in
    // the written format would leave the key at 0 unnoticed.
    ASSERT_NE(stray.xml, saved.xml);
    xScanAbutmentReconstruction strayRead;
    ASSERT_TRUE(LoadRecord(stray, folder.path(), strayRead));
    EXPECT_TRUE(strayRead.SupportBottoms.empty());
    EXPECT_EQ(strayRead.MarkerId, record.MarkerId) << "the rest is read";
    EXPECT_TRUE(log.Text().contains("\"Key\" 7 names no tooth")) << log.Text().toStdString();
  }

  // Taken beforehand because deleting empties the map. The id then shows that the object has left
  // the document as well.
  const int marker = record.MarkerId.at(0);
  record.DeleteImplantParts();
  EXPECT_TRUE(record.MarkerId.empty() && record.ImplantId.empty() && record.SupportId.empty());
  EXPECT_EQ(runtime.document->FindObject(marker), nullptr);
}
