// Mesh labels in the project: members, colours, mask and restore point read back as written;
// damaged raw records (wrong length, past the data, a size the data does not back) fail the
// label and attach nothing.
#include "MeshLabelFixtures.h"
#include "MeshLabelProject.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <cstring>
#include <functional>

namespace {

// A placed crown with per-point colours, a boundary mask and a restore point with its own mask.
std::unique_ptr<xMeshLabel> RichLabel() {
  // The default grid has 4 x 4 unit cells and therefore 25 points, numbered row by row. The sizes
  // and indices in the tests below rest on that.
  auto grid = GridMesh();
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetName("Colors");
  colors->SetNumberOfComponents(3);
  colors->SetNumberOfTuples(grid->GetNumberOfPoints());
  // The 75 colour bytes get a pattern that wraps at 256, for example i = 37 gives 259 and is
  // stored as 3, so shifted or swapped bytes would show.
  for (vtkIdType i = 0; i < 3 * grid->GetNumberOfPoints(); ++i) colors->SetValue(i, static_cast<unsigned char>(i * 7));
  grid->GetPointData()->AddArray(colors);
  auto label = std::make_unique<xMeshLabel>("crown", 2, 5, grid, false);
  vtkNew<vtkTransform> t;
  t->Translate(1, 2, 3);
  t->RotateY(40);
  label->SetTransform(t->GetMatrix());
  label->ProtectBoundary(false);
  // The restore point has to be stored before the centre is marked. The two masks then differ at
  // entry 12, and a reader that mixed them up would fail the comparison.
  label->StoreRestorePoint();
  label->GetProtectionMask()[12] = 1;  // the centre point, now protected beyond the restore mask
  label->SetOpacity(0.5);
  label->SetLocked(true);
  const double o[3] = {0.25, -1, 8};
  label->SetOrigin(o);
  return label;
}

}  // namespace

// Values are compared exactly, doubles included, because saving and loading may not lose any
// precision.
TEST(MeshLabelProject, LabelReadsBackAsWritten) {
  auto label = RichLabel();
  MeshLabelProject project;
  const QDomElement element = project.Write(*label);
  EXPECT_EQ(element.firstChildElement("RestoreProtection").attribute("Size"), "25") << "the byte count";
  EXPECT_EQ(element.firstChildElement("Colors").attribute("NumberOfTuples"), "25");
  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetName(), "crown");
  EXPECT_EQ(read->GetKind(), 2);
  EXPECT_EQ(read->GetOpacity(), 0.5);
  EXPECT_TRUE(read->IsLocked());
  EXPECT_EQ(read->GetColor()[1], label->GetColor()[1]);
  EXPECT_EQ(read->GetProtectionMask(), label->GetProtectionMask());
  EXPECT_EQ(read->GetRestoreProtection(), label->GetRestoreProtection());
  EXPECT_EQ(read->GetRestoreMeshData()->GetNumberOfPolys(), label->GetRestoreMeshData()->GetNumberOfPolys());
  double a[3], b[3];
  read->GetOrigin(a);
  label->GetOrigin(b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  // The index runs through the 4 x 4 matrix row by row: i = 7 is row 1, column 3, the y shift of
  // 2. The inverse must match too, since point queries in world coordinates depend on it.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(read->GetTransform()->GetMatrix()->GetElement(i / 4, i % 4),
              label->GetTransform()->GetMatrix()->GetElement(i / 4, i % 4));
    EXPECT_EQ(read->GetTransformInv()->GetMatrix()->GetElement(i / 4, i % 4),
              label->GetTransformInv()->GetMatrix()->GetElement(i / 4, i % 4));
  }
  auto* colors = vtkUnsignedCharArray::SafeDownCast(read->GetMesh()->GetPointData()->GetArray("Colors"));
  ASSERT_NE(colors, nullptr);
  auto* original = vtkUnsignedCharArray::SafeDownCast(label->GetMesh()->GetPointData()->GetArray("Colors"));
  // 25 points with 3 components of one byte each make 75 bytes.
  EXPECT_EQ(std::memcmp(colors->GetPointer(0), original->GetPointer(0), 75), 0);
  EXPECT_EQ(read->GetRebuildCount(), 1) << "one rebuild after reading";
  // Point 12 is row 2, column 2 of the grid, 2 * 5 + 2. The query is in local coordinates, so the
  // placement plays no part, and it shows that the label can be searched after loading.
  const double centre[3] = {2, 2, 0};
  EXPECT_EQ(read->FindClosestPoint(centre, false), 12);
}

// A label written for its XML alone (no data file) keeps its fields and leaves out every record
// that would need the file, and the element still reads back.
TEST(MeshLabelProject, WritingWithoutProjectGivesTheElementWithoutRecords) {
  auto label = RichLabel();
  QDomDocument doc;
  QDomElement root = doc.createElement("Varnolith");
  doc.appendChild(root);
  // With a null project there is nowhere to store binary data, but the element is still appended
  // to the given parent.
  const QDomElement element = label->WriteData(doc, root, nullptr);
  ASSERT_FALSE(element.isNull());
  EXPECT_EQ(element.parentNode(), root);
  for (const char* kept : {"Name", "Type", "Transform", "Origin", "Opacity"})
    EXPECT_FALSE(element.firstChildElement(kept).isNull()) << kept;
  for (const char* record : {"Mesh", "RestoreMesh", "Colors", "ProtectionMask", "RestoreProtection"})
    EXPECT_TRUE(element.firstChildElement(record).isNull()) << record;
  auto read = std::make_unique<xMeshLabel>();
  // Reading accepts a null project as well, because no child of this element refers to a data
  // record.
  ASSERT_TRUE(xSerialize::ReadChildren(read.get(), element, nullptr, true));
  EXPECT_EQ(read->GetName(), "crown");
  double a[3], b[3];
  read->GetOrigin(a);
  label->GetOrigin(b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}

// Absent records stand for empty arrays, and reading must accept that as success. The restore mesh
// is expected even though this test never stores a restore point itself.
TEST(MeshLabelProject, EmptyMaskAndRestoreWriteNoRecords) {
  xMeshLabel label("model", 0, 1, SphereMesh(), false);
  MeshLabelProject project;
  const QDomElement element = project.Write(label);
  EXPECT_TRUE(element.firstChildElement("ProtectionMask").isNull());
  EXPECT_TRUE(element.firstChildElement("RestoreProtection").isNull());
  EXPECT_TRUE(element.firstChildElement("Colors").isNull());
  EXPECT_FALSE(element.firstChildElement("RestoreMesh").isNull());
  EXPECT_FALSE(element.firstChildElement("Origin").isNull());
  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(read->GetProtectionMask().empty());
}

// Each case writes an intact label, damages one value in the element or in the data, and reads the
// pair back. The label must be reported as failed, and the array concerned must stay unattached.
TEST(MeshLabelProject, DamagedRecordsFailAndAttachNothing) {
  auto label = RichLabel();
  struct Case {
    const char* what;
    std::function<void(QDomElement&, QByteArray&)> damage;
  };
  // The element's text gives the position of its record in the data, and the record starts with an
  // 8-byte length. These three helpers read the position, replace it, and overwrite the length.
  const auto offsetOf = [](const QDomElement& e) {
    std::int64_t at = 0;
    xLoadProject::ReadOffset(e, at);
    return at;
  };
  // Taking the element by value still changes the document, because Qt's DOM objects are handles
  // to shared nodes. The position is written as the Base64 text of its 8 raw bytes.
  const auto setOffset = [](QDomElement e, std::int64_t at) {
    QDomNode text = e.firstChild();
    text.setNodeValue(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&at), 8).toBase64()));
  };
  const auto setLength = [](QByteArray& data, std::int64_t at, std::int64_t length) {
    // Copied bytewise because a record may start at an unaligned position. The caller must pass a
    // position with at least 8 bytes after it.
    std::memcpy(data.data() + at, &length, 8);
  };
  // The names are more than labels, as the checks below choose by their wording: "restore" or
  // "col" at the start, or "mask" anywhere else. The numbers sit just beside the valid ones where
  // possible: 24 bytes for 25 points, 26 tuples for 25, and 74 bytes for 75. An offset 4 bytes
  // before the end leaves no room for the 8-byte length.
  const Case cases[] = {
      {"mask record shorter than the points",
       [&](QDomElement& e, QByteArray& d) { setLength(d, offsetOf(e.firstChildElement("ProtectionMask")), 24); }},
      {"mask record claims more than the data holds",
       [&](QDomElement& e, QByteArray& d) { setLength(d, offsetOf(e.firstChildElement("ProtectionMask")), 1 << 30); }},
      {"mask offset past the data",
       [&](QDomElement& e, QByteArray& d) { setOffset(e.firstChildElement("ProtectionMask"), d.size() + 100); }},
      {"negative mask offset", [&](QDomElement& e, QByteArray&) { setOffset(e.firstChildElement("ProtectionMask"), -8); }},
      {"colours of more tuples than points",
       [&](QDomElement& e, QByteArray&) { e.firstChildElement("Colors").setAttribute("NumberOfTuples", "26"); }},
      {"colour record of another length",
       [&](QDomElement& e, QByteArray& d) { setLength(d, offsetOf(e.firstChildElement("Colors")), 74); }},
      {"restore mask larger than its record",
       [&](QDomElement& e, QByteArray&) { e.firstChildElement("RestoreProtection").setAttribute("Size", "4000000000"); }},
      {"restore mask offset in no record",
       [&](QDomElement& e, QByteArray& d) { setOffset(e.firstChildElement("RestoreProtection"), d.size() - 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new project for each case keeps the damage of one from reaching the next. The data is a
    // copy too, and is passed to the reader explicitly in place of the project's own.
    MeshLabelProject project;
    QDomElement element = project.Write(*label);
    QByteArray data = project.save.GetData();
    c.damage(element, data);
    // Starts as true so that the expected false has to come from the reader.
    bool ok = true;
    auto read = project.Read(element, &ok, &data);
    EXPECT_FALSE(ok);
    // Whatever failed, nothing of it is attached.
    const QString what(c.what);
    if (what.contains("mask") && !what.startsWith("restore")) {
      EXPECT_TRUE(read->GetProtectionMask().empty());
    }
    if (what.startsWith("col")) {
      EXPECT_EQ(read->GetMesh()->GetPointData()->GetArray("Colors"), nullptr);
    }
    if (what.startsWith("restore")) {
      EXPECT_TRUE(read->GetRestoreProtection().empty());
    }
  }
}

TEST(MeshLabelProject, MissingKeysKeepTheMainConstructorsDefaults) {
  xMeshLabel label("crown", 2, 5, GridMesh(), false);
  MeshLabelProject project;
  // The label is written with kind 2 and id 5, so a default that appears after loading cannot be a
  // leftover of the written value.
  QDomElement element = project.Write(label);
  for (const char* key : {"Type", "Render", "Id", "Visible", "Pickable", "Opacity", "Locked", "ComputeContacts",
                          "UndercutDir", "Retention", "Representation"})
    element.removeChild(element.firstChildElement(key));
  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  // Built with an empty name, kind 0 and id -1, this label supplies the kind that a missing entry
  // must fall back to.
  const xMeshLabel fresh("", 0, -1, nullptr, false);
  EXPECT_EQ(read->GetKind(), fresh.GetKind());
  EXPECT_EQ(read->GetId(), -1);
  EXPECT_EQ(read->GetOpacity(), 1.0);
  EXPECT_TRUE(read->IsVisible());
  EXPECT_FALSE(read->IsLocked());
  EXPECT_FALSE(read->GetComputeContacts());
  EXPECT_EQ(read->GetRepresentation(), kRepresentationSmooth);
  EXPECT_TRUE(read->IsPickable());
  EXPECT_EQ(read->GetRenderMask(), 3);
  EXPECT_EQ(read->GetRetention(), 0.0);
  double dir[3];
  read->GetUndercutDir(dir);
  EXPECT_EQ(dir[2], 1.0);
  EXPECT_EQ(read->GetNumberOfPoints(), 25) << "the keys that are there are read";
}
