// The marker registration's fit and record: a two-part marker (a body and a lug reaching above
// it) moved by a known pose and clicked 3 mm off is found again on the scan, for either jaw;
// every refusal leaves the registration as it was; the element's keys keep their widths and
// order, read back, and older records still read.
#include "../../core/tests/CADRuntimeFixture.h"
#include "MarkerFitFixture.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkPlaneSource.h>
#include <vtkTriangleFilter.h>

namespace {

// In the marker's library coordinates. The fixture gives it to the library entry and the tests
// click at the same point moved by the truth, so the two agree up to the chosen miss.
constexpr double kClickCentre[3] = {0.0, 0.0, 6.0};

struct MarkerFit : ::testing::Test {
  // The fit runs behind the modal progress dialog.
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  // Members are built in the order they are declared: the entry's initialiser uses both the
  // folder's path and the marker, so these must stay above it.
  QTemporaryDir folder;
  vtkSmartPointer<vtkPolyData> marker = markerfit::TwoPartMarker();
  std::unique_ptr<xImplantLibraryEntry> entry = markerfit::MarkerEntry(folder.path(), marker, kClickCentre);

  // The scan: the marker and a plate under it, moved by the truth, with 0.01 mm of noise.
  xMeshLabel* Scan(vtkTransform* truth) {
    // Each call adds a further scan to the same document, so in the second round of the loop over
    // the jaws both are present and the label id tells the registration which one to use.
    vtkSmartPointer<vtkPolyData> scan = markerfit::ScanOnPlate(marker, truth);
    return markerfit::AddScan(runtime.document.get(), scan);
  }
};

TEST_F(MarkerFit, AMarkerMovedAndClickedThreeMillimetresOffIsFoundOnEitherJaw) {
  struct Case {
    bool maxilla;
    double turnZ;
    const char* what;
  };
  const Case cases[] = {{false, 40.0, "lower jaw"}, {true, 130.0, "upper jaw: start poses flipped about X"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkTransform> truth;
    // PostMultiply makes the steps act in the order written: flip, turn, tilt by 10 degrees, then
    // move. With VTK's default order the translation would act on the marker first and be turned
    // with it.
    truth->PostMultiply();
    if (c.maxilla) truth->RotateX(180.0);
    truth->RotateZ(c.turnZ);
    truth->RotateWXYZ(10.0, 1.0, 1.0, 0.0);
    truth->Translate(20.0, -5.0, c.maxilla ? 30.0 : 8.0);
    xMeshLabel* scan = Scan(truth);
    xMarkerRegistration registration{c.maxilla};
    registration.SetLabelId(scan->GetId());
    // The length is the square root of 2.1 * 2.1 + 2.1 * 2.1 + 0.3 * 0.3, about 2.98 mm.
    const double miss[3] = {2.1, -2.1, 0.3};
    registration.AddRegistrationPoint(markerfit::Click(truth, kClickCentre, miss));
    registration.SetLibraryEntry(entry.get());
    ASSERT_TRUE(registration.Register());
    EXPECT_TRUE(registration.IsRegistered());
    EXPECT_EQ(registration.GetMarkerMesh()->GetNumberOfPoints(), [&] {
      vtkNew<vtkPolyData> loaded;
      entry->LoadMarkerMesh(loaded);
      return loaded->GetNumberOfPoints();
    }()) << "the marker mesh is the entry's STL in library coordinates";
    const markerfit::PoseError error = markerfit::ErrorOf(registration.GetTransform(), truth);
    EXPECT_LT(error.millimetres, 0.05);
    EXPECT_LT(error.degrees, 0.5);
    double position[3] = {0, 0, 0}, expected[3], axis[3];
    registration.GetMarkerPosition(position);
    // Library point (0, 0, 1), not the origin. The 10 degree tilt leaves cos(10) = 0.985 of its
    // height, so z is expected at 8.985 for the lower jaw and, flipped, at 30 - 0.985 = 29.015 for
    // the upper; the origin would give 8 and 30, well outside the tolerance.
    const double top[3] = {0, 0, 1};
    truth->TransformPoint(top, expected);
    EXPECT_NEAR(position[2], expected[2], 0.05);
    registration.GetMarkerAxis(axis);
    EXPECT_NEAR(vtkMath::Norm(axis), 1.0, 1e-9);
    if (!c.maxilla) continue;
    // Without the flip the start poses look the wrong way and the marker is not found.
    xMarkerRegistration unflipped{false};
    unflipped.SetLabelId(scan->GetId());
    unflipped.AddRegistrationPoint(registration.GetRegistrationPoints()[0]);
    unflipped.SetLibraryEntry(entry.get());
    // Register still answers true here: a true result says that a fit was made, not that the pose
    // is right, which only the comparison with the truth shows.
    ASSERT_TRUE(unflipped.Register());
    EXPECT_GT(markerfit::ErrorOf(unflipped.GetTransform(), truth).degrees, 5.0);
  }
}

TEST_F(MarkerFit, EveryRefusalAnswersFalseAndChangesNothing) {
  vtkNew<vtkTransform> truth;
  truth->Translate(3, 4, 5);
  xMeshLabel* scan = Scan(truth);
  auto empty = markerfit::AddScan(runtime.document.get(), vtkSmartPointer<vtkPolyData>::New());
  // Each spoilt entry has a folder of its own, so the fixture's marker file stays intact for the
  // other cases. The file is removed only after the entry was made, so the entry still names it.
  QTemporaryDir elsewhere;
  auto missing = markerfit::MarkerEntry(elsewhere.path(), marker, kClickCentre);
  QFile::remove(elsewhere.path() + "/marker.stl");
  QTemporaryDir other;
  auto blank = markerfit::MarkerEntry(other.path(), marker, kClickCentre);
  // Opening with Truncate and closing at the end of the statement leaves a file of zero bytes.
  QFile(other.path() + "/marker.stl").open(QIODevice::WriteOnly | QIODevice::Truncate);

  struct Case {
    const char* what;
    int label;
    int points;
    const xImplantLibraryEntry* entry;
    bool document;
  };
  // Each case spoils one condition and keeps the rest valid, so a refusal can be put down to that
  // condition. One clicked point is the valid count: both none and two are refused.
  const Case cases[] = {
      {"two clicked points", scan->GetId(), 2, entry.get(), true},
      {"no clicked point", scan->GetId(), 0, entry.get(), true},
      {"no library entry", scan->GetId(), 1, nullptr, true},
      {"the marker STL is missing", scan->GetId(), 1, missing.get(), true},
      {"the marker STL names nothing readable", scan->GetId(), 1, blank.get(), true},
      {"an empty scan", empty->GetId(), 1, entry.get(), true},
      {"no scan label", -1, 1, entry.get(), true},
      {"a label that is no mesh of the document", 9999, 1, entry.get(), true},
      {"no document", scan->GetId(), 1, entry.get(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xMarkerRegistration registration{false};
    // A start pose other than the identity: with the identity, a refusal that reset the transform
    // would go unnoticed.
    registration.GetTransform()->Translate(1, 2, 3);
    registration.SetLabelId(c.label);
    // The first point is the click centre (0, 0, 6) moved by the truth (3, 4, 5), which is (3, 4,
    // 11): an exact click, so a poor click cannot be the reason for a refusal.
    for (int i = 0; i < c.points; ++i) registration.AddRegistrationPoint({3.f + float(i), 4.f, 11.f});
    registration.SetLibraryEntry(c.entry);
    vtkNew<vtkMatrix4x4> before;
    before->DeepCopy(registration.GetTransform()->GetMatrix());
    EXPECT_FALSE(c.document ? registration.Register() : registration.Register(nullptr));
    EXPECT_FALSE(registration.IsRegistered());
    EXPECT_EQ(registration.GetMarkerMesh()->GetNumberOfPoints(), 0);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(registration.GetTransform()->GetMatrix()->GetElement(i / 4, i % 4), before->GetElement(i / 4, i % 4));
    double point[3] = {7, 8, 9};
    registration.GetMarkerPosition(point);
    EXPECT_EQ(point[0], 7.0) << "an unregistered record leaves the caller's point";
  }
}

std::vector<QString> ChildTags(const QDomElement& element) {
  std::vector<QString> tags;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    tags.push_back(child.tagName());
  return tags;
}

TEST_F(MarkerFit, TheRecordKeepsItsKeysWidthsAndOrderAndReadsBack) {
  vtkNew<vtkTransform> truth;
  truth->RotateZ(25);
  truth->Translate(1, 2, 3);
  xMeshLabel* scan = Scan(truth);
  xMarkerRegistration registration{true};
  registration.SetLabelId(scan->GetId());
  const double miss[3] = {0.2, 0, 0};
  // The upper jaw's flip does not match this scan: the fit still ends somewhere, which is all the
  // record needs.
  registration.AddRegistrationPoint(markerfit::Click(truth, kClickCentre, miss));
  registration.SetLibraryEntry(entry.get());
  ASSERT_TRUE(registration.Register());

  const SavedRecord saved = SaveRecord(registration, folder.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  const QDomElement element = doc.documentElement().firstChildElement("MarkerRegistration");
  EXPECT_EQ(ChildTags(element), (std::vector<QString>{"LabelId", "Maxilla", "MarkerMesh", "RegistrationPoints",
                                                      "Transform", "ImplantLibraryEntry"}));
  // Width of the stored binary value, not of its text: the base64 text of a direct child is
  // decoded first.
  const auto bytesOf = [&](const char* tag) {
    return QByteArray::fromBase64(element.firstChildElement(tag).text().toLatin1()).size();
  };
  EXPECT_EQ(bytesOf("LabelId"), 4);
  EXPECT_EQ(bytesOf("Maxilla"), 1);
  // The matrix sits one level deeper, in Data: 16 doubles of 8 bytes.
  EXPECT_EQ(QByteArray::fromBase64(element.firstChildElement("Transform").firstChildElement("Data").text().toLatin1()).size(),
            128);

  // Starts as lower jaw, so the upper jaw flag checked below can only come from the record.
  xMarkerRegistration back{false};
  ASSERT_TRUE(LoadRecord(saved, folder.path(), back));
  EXPECT_TRUE(back.IsUpperJaw());
  EXPECT_EQ(back.GetLabelId(), scan->GetId());
  EXPECT_EQ(back.GetRegistrationPoints(), registration.GetRegistrationPoints());
  EXPECT_EQ(back.GetMarkerMesh()->GetNumberOfPoints(), registration.GetMarkerMesh()->GetNumberOfPoints());
  EXPECT_EQ(back.GetMarkerMesh()->GetNumberOfCells(), registration.GetMarkerMesh()->GetNumberOfCells());
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(back.GetTransform()->GetMatrix()->GetElement(i / 4, i % 4),
              registration.GetTransform()->GetMatrix()->GetElement(i / 4, i % 4));
  ASSERT_TRUE(back.GetLibraryEntry());
  EXPECT_TRUE(back.GetLibraryEntry()->IsProjectMode());
  EXPECT_EQ(back.GetLibraryEntry()->GetMarkerFilename(), QStringLiteral("marker.stl"));
  EXPECT_EQ(back.GetLibraryEntry()->GetRegistrationClickCenter()[2], 6.0f);
  EXPECT_TRUE(entry->Matches(back.GetLibraryEntry()));

  // A Maxilla of two bytes is no flag: the read fails.
  QDomElement holder = doc.createElement("Holder");
  // Both bytes are 1, so a reader that took just the first would set the flag; it has to stay
  // false.
  const std::uint8_t two[2] = {1, 1};
  xSerialize::WriteBytes(doc, holder, "Maxilla", two, 2);
  xMarkerRegistration damaged{false};
  EXPECT_FALSE(damaged.ReadData(holder.firstChildElement("Maxilla"), nullptr));
  EXPECT_FALSE(damaged.IsUpperJaw());
}

TEST(MarkerRegistrationRecord, AnOlderRecordStillReadsItsPlacement) {
  QDomDocument doc;
  QDomElement root = doc.createElement("MarkerRegistration");
  doc.appendChild(root);
  // The older form holds both flags as 32-bit integers and names the jaw UpperJaw, where the newer
  // one has a Maxilla of one byte.
  const std::int32_t label = 12, upper = 1, done = 1;
  xSerialize::WriteArray32(doc, root, "LabelId", &label, 1);
  xSerialize::WriteArray32(doc, root, "UpperJaw", &upper, 1);
  xSerialize::WriteArray32(doc, root, "Registered", &done, 1);
  WriteVec3Element(doc, root, "Position", {1.5f, 2.5f, 3.5f});
  WriteVec3Element(doc, root, "Direction", {0.f, 0.f, -1.f});
  xMarkerRegistration read{false};
  ASSERT_TRUE(read.ReadChildren(root, nullptr));
  EXPECT_EQ(read.GetLabelId(), 12);
  EXPECT_TRUE(read.IsUpperJaw());
  EXPECT_TRUE(read.IsRegistered());
  EXPECT_EQ(read.GetPosition(), (Vec3f{1.5f, 2.5f, 3.5f}));
  EXPECT_EQ(read.GetDirection(), (Vec3f{0.f, 0.f, -1.f}));

  // Written again, the placement by hand survives the new form.
  QDomDocument again;
  QDomElement parent = again.createElement("Tooth");
  again.appendChild(parent);
  // The parent comes back, not the new element, so the element has to be looked up below it for
  // the read.
  EXPECT_EQ(read.WriteData(again, parent, nullptr), parent) << "the writer answers the parent";
  xMarkerRegistration back{false};
  ASSERT_TRUE(back.ReadChildren(parent.firstChildElement("MarkerRegistration"), nullptr));
  // No marker was fitted to this record, so the registered state has to come through the writing
  // without a fit behind it.
  EXPECT_TRUE(back.IsRegistered());
  EXPECT_EQ(back.GetPosition(), (Vec3f{1.5f, 2.5f, 3.5f}));
}

}  // namespace
