// The keys every bottom kind carries from its base record: "StitchingOffset" and
// "DecimateBeforeMilling" follow the four ids in the crown, shell and support bottoms' elements,
// then the two merge meshes and the emergence profile, all written and read by the base alone.
// They go out at their exact widths (python's struct reads them) and come back byte for byte;
// records written by hand as older projects hold them read through the one base reader (also
// inside an unknown wrapper), a value of the wrong width or a mesh past the data fails the read,
// and a support record from before the keys keeps the defaults.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../crownbridge/tests/StitcherLoops.h"
#include "RecordProjectIO.h"
#include "xCrownBottom.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

#include <functional>
#include <memory>

namespace {

struct BaseKeyBottomKind {
  const char* element;
  std::function<std::unique_ptr<xReconstructionBottom>(xToothInfo*)> make;
};

// A support: a cap of 12 rim points at z 0 whose centre is lifted to z 2 (open below).
std::shared_ptr<xMeshLabel> AddBaseKeySupport(CADRuntimeFixture& runtime, int id) {
  auto support = std::make_shared<xMeshLabel>(QString("support"), 1, id, stitchtest::Disc(12, 2.0f, 0.0f, 2.0f), false);
  runtime.document->AddObject(support, false);
  return support;
}

const BaseKeyBottomKind kBaseKeyKinds[] = {
    {"CrownBottom", [](xToothInfo* tooth) { return std::make_unique<xCrownBottom>(tooth, 0.05f); }},
    {"ShellBottom", [](xToothInfo* tooth) { return std::make_unique<xShellBottom>(tooth); }},
    {"SupportBottom", [](xToothInfo* tooth) { return std::make_unique<xSupportBottom>(tooth); }},
};

QString BaseKeysByPython(const QString& xmlPath) {
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "print(r.tag, ' '.join(c.tag for c in r[:6]))\n"
      "b = lambda k: base64.b64decode(r.find(k).text)\n"
      "s, d = b('StitchingOffset'), b('DecimateBeforeMilling')\n"
      "print(len(s), len(d), '%.4f' % struct.unpack('<f', s)[0], struct.unpack('<B', d)[0],"
      " r.find('StitchingOffset').get('Size'), r.find('DecimateBeforeMilling').get('Size'))\n";
  QProcess python;
  python.start("python3", {"-c", script, xmlPath});
  if (!python.waitForFinished(30000)) return {};
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed() + QString::fromUtf8(python.readAllStandardError());
}

vtkSmartPointer<vtkPoints> Ellipse(int count, double a, double b, double z) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  for (int i = 0; i < count; ++i) {
    const double t = 2 * vtkMath::Pi() * i / count;
    points->InsertNextPoint(a * std::cos(t), b * std::sin(t), z);
  }
  return points;
}

// Every base field away from its default: ids, offset, flag, two merge meshes of different sizes
// and a profile with a tube and an object id.
void FillBase(xReconstructionBottom& bottom) {
  bottom.CreatedId = 11;
  bottom.CrownId = 12;
  bottom.MergedId = 13;
  bottom.MinimalThicknessId = 14;
  bottom.SetStitchingOffset(0.3f);
  bottom.SetDecimateBeforeMilling(false);
  bottom.CrownMergeMesh->DeepCopy(stitchtest::Disc(12, 2.0f, 1.0f, 0.5f));
  bottom.CrownMergedMesh->DeepCopy(stitchtest::Disc(8, 1.5f, 0.0f, 0.2f));
  const float up[3] = {0, 0, 1};
  auto profile = std::make_shared<xEmergencyProfile>(Ellipse(12, 3.0, 2.5, 0.0), Ellipse(30, 2.0, 1.6, 2.0), up);
  profile->SetCreatedId(21);
  bottom.SetEmergencyProfile(profile);
}

// The first nine keys of the record, then per merge mesh: its value's byte count, Size and the
// point and triangle counts of the data-file record it points at.
QString MergeKeysByPython(const QString& xmlPath, const QString& dataPath) {
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "data = open(sys.argv[2], 'rb').read()\n"
      "print(' '.join(c.tag for c in r[:9]))\n"
      "for k in ('CrownMergeMesh', 'CrownMergedMesh'):\n"
      "  v = base64.b64decode(r.find(k).text)\n"
      "  at = struct.unpack('<q', v)[0]\n"
      "  n = struct.unpack_from('<q', data, at)[0]\n"
      "  m = struct.unpack_from('<q', data, at + 8 + 12 * n)[0]\n"
      "  print(k, len(v), r.find(k).get('Size'), n, m)\n";
  QProcess python;
  python.start("python3", {"-c", script, xmlPath, dataPath});
  if (!python.waitForFinished(30000)) return {};
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed() + QString::fromUtf8(python.readAllStandardError());
}

}  // namespace

TEST(BottomBaseKeys, EveryKindWritesThemAfterTheIdsAndReadsThemBackByteForByte) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  xToothInfo tooth(QString("14"), "g", 0);
  auto support = AddBaseKeySupport(runtime, 7);
  // The support kind is made on its support, so that its whole record (rim, border) goes out too.
  const auto Made = [&](const BaseKeyBottomKind& kind) -> std::unique_ptr<xReconstructionBottom> {
    if (QLatin1String(kind.element) == QLatin1String("SupportBottom"))
      return std::make_unique<xSupportBottom>(support.get(), &tooth, true);
    return kind.make(&tooth);
  };
  for (const BaseKeyBottomKind& kind : kBaseKeyKinds) {
    SCOPED_TRACE(kind.element);
    auto bottom = Made(kind);
    EXPECT_FLOAT_EQ(bottom->GetStitchingOffset(), 0.05f);
    EXPECT_TRUE(bottom->GetDecimateBeforeMilling());
    bottom->SetStitchingOffset(0.3f);
    bottom->SetDecimateBeforeMilling(false);
    bottom->CreatedId = 11;
    const SavedRecord first = SaveRecord(*bottom, dir.path());

    auto read = kind.make(&tooth);
    ASSERT_TRUE(LoadRecord(first, dir.path(), *read));
    EXPECT_FLOAT_EQ(read->GetStitchingOffset(), 0.3f);
    EXPECT_FALSE(read->GetDecimateBeforeMilling());
    EXPECT_EQ(read->CreatedId, 11);
    const SavedRecord second = SaveRecord(*read, dir.path());
    EXPECT_EQ(second.xml, first.xml);
    EXPECT_EQ(second.data, first.data);

    QFile file(dir.path() + "/bottom.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(first.xml);
    file.close();
    const QStringList lines = BaseKeysByPython(file.fileName()).split('\n');
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QString(kind.element) +
                            " CreatedId CrownId MergedId MinimalThicknessId StitchingOffset DecimateBeforeMilling");
    EXPECT_EQ(lines[1], "4 1 0.3000 0 1 1") << "a float32 and one byte, each one value";
  }
}

// Hand-written records: 7 as CreatedId, 0.25 (00 00 80 3e) as the offset, 0 as the flag, placed
// as the crown bottom always wrote them; then the same with a value of the wrong width, and with
// a merge mesh that cannot be loaded (past the empty data, or an offset of four bytes).
TEST(BottomBaseKeys, OlderRecordsReadThroughTheBaseAndWrongWidthsFail) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  xToothInfo tooth(QString("14"), "g", 0);
  const struct {
    const char* what;
    const char* offset;
    const char* decimate;
    const char* mesh;
    bool reads;
  } cases[] = {
      {"as written", "AACAPg==", "AA==", "", true},
      {"offset of two bytes", "AAA=", "AA==", "", false},
      {"offset of eight bytes", "AAAAAAAAAAA=", "AA==", "", false},
      {"flag of four bytes", "AACAPg==", "AAAAAA==", "", false},
      {"flag without bytes", "AACAPg==", "", "", false},
      {"merge mesh past the data", "AACAPg==", "AA==", "<CrownMergeMesh Size=\"1\">6AMAAAAAAAA=</CrownMergeMesh>",
       false},
      {"merged mesh offset of four bytes", "AACAPg==", "AA==",
       "<CrownMergedMesh Size=\"1\">AAAAAA==</CrownMergedMesh>", false},
  };
  for (const BaseKeyBottomKind& kind : kBaseKeyKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.element) + ": " + c.what);
      const QString xml = QString("<Reconstructions><%1><CreatedId Size=\"1\">BwAAAA==</CreatedId>"
                                  "<StitchingOffset Size=\"1\">%2</StitchingOffset>"
                                  "<DecimateBeforeMilling Size=\"1\">%3</DecimateBeforeMilling>%4</%1></Reconstructions>")
                              .arg(kind.element, c.offset, c.decimate, c.mesh);
      auto read = kind.make(&tooth);
      ASSERT_EQ(LoadRecord({xml.toUtf8(), {}}, dir.path(), *read), c.reads);
      if (!c.reads) continue;
      EXPECT_EQ(read->CreatedId, 7);
      EXPECT_FLOAT_EQ(read->GetStitchingOffset(), 0.25f);
      EXPECT_FALSE(read->GetDecimateBeforeMilling());
    }
  }

  // An unknown element wrapping base keys is read through by every kind.
  for (const BaseKeyBottomKind& kind : kBaseKeyKinds) {
    SCOPED_TRACE(std::string(kind.element) + ": wrapped");
    const QString xml = QString("<Reconstructions><%1><Wrapper><CreatedId Size=\"1\">BwAAAA==</CreatedId>"
                                "<StitchingOffset Size=\"1\">AACAPg==</StitchingOffset></Wrapper></%1></Reconstructions>")
                            .arg(kind.element);
    auto read = kind.make(&tooth);
    ASSERT_TRUE(LoadRecord({xml.toUtf8(), {}}, dir.path(), *read));
    EXPECT_EQ(read->CreatedId, 7);
    EXPECT_FLOAT_EQ(read->GetStitchingOffset(), 0.25f);
  }

  // A support record from before the base keys reached it: the defaults stay, no merge meshes, no
  // profile, and its own keys read as before.
  auto support = AddBaseKeySupport(runtime, 7);
  xSupportBottom bottom(support.get(), &tooth, true);
  FillBase(bottom);
  SavedRecord older = SaveRecord(bottom, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(older.xml));
  QDomElement record = doc.documentElement().firstChildElement();
  for (const char* tag :
       {"StitchingOffset", "DecimateBeforeMilling", "CrownMergeMesh", "CrownMergedMesh", "EmergencyProfile"})
    record.removeChild(record.firstChildElement(tag));
  older.xml = doc.toByteArray();
  xSupportBottom read(&tooth);
  ASSERT_TRUE(LoadRecord(older, dir.path(), read));
  EXPECT_FLOAT_EQ(read.GetStitchingOffset(), 0.05f);
  EXPECT_TRUE(read.GetDecimateBeforeMilling());
  EXPECT_EQ(read.CreatedId, 11);
  EXPECT_EQ(read.CrownMergeMesh->GetNumberOfPoints(), 0);
  EXPECT_EQ(read.CrownMergedMesh->GetNumberOfPoints(), 0);
  EXPECT_EQ(read.EmergencyProfile, nullptr);
  EXPECT_EQ(read.GetSupportId(), 7);
  EXPECT_EQ(read.GetCurve()->GetNumberOfPoints(), bottom.GetCurve()->GetNumberOfPoints());
}

TEST(BottomBaseKeys, MergeMeshesAndProfileFollowTheFlagInEveryKindAndComeBackByteForByte) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  xToothInfo tooth(QString("14"), "g", 0);
  auto support = AddBaseKeySupport(runtime, 7);
  const auto Made = [&](const BaseKeyBottomKind& kind) -> std::unique_ptr<xReconstructionBottom> {
    if (QLatin1String(kind.element) == QLatin1String("SupportBottom"))
      return std::make_unique<xSupportBottom>(support.get(), &tooth, true);
    return kind.make(&tooth);
  };
  const auto Write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir.path() + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  for (const BaseKeyBottomKind& kind : kBaseKeyKinds) {
    SCOPED_TRACE(kind.element);
    auto bottom = Made(kind);
    FillBase(*bottom);
    const SavedRecord first = SaveRecord(*bottom, dir.path());
    const QStringList lines =
        MergeKeysByPython(Write("bottom.xml", first.xml), Write("bottom.data", first.data)).split('\n');
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "CreatedId CrownId MergedId MinimalThicknessId StitchingOffset DecimateBeforeMilling "
                        "CrownMergeMesh CrownMergedMesh EmergencyProfile");
    EXPECT_EQ(lines[1], "CrownMergeMesh 8 1 13 12") << "an int64 offset of the 13 points, 12 triangles";
    EXPECT_EQ(lines[2], "CrownMergedMesh 8 1 9 8");

    auto read = kind.make(&tooth);
    ASSERT_TRUE(LoadRecord(first, dir.path(), *read));
    EXPECT_EQ(read->MergedId, 13);
    EXPECT_EQ(read->MinimalThicknessId, 14);
    for (const auto& [mesh, triangles] : {std::pair{read->CrownMergeMesh.Get(), 12}, {read->CrownMergedMesh.Get(), 8}}) {
      EXPECT_EQ(mesh->GetNumberOfPolys(), triangles);
      EXPECT_NE(mesh->GetPointData()->GetNormals(), nullptr) << "a read merge mesh gets its normals";
    }
    ASSERT_NE(read->EmergencyProfile, nullptr);
    EXPECT_EQ(read->EmergencyProfile->GetCreatedId(), 21);
    ASSERT_NE(read->EmergencyProfile->GetSplineConnect(), nullptr);
    const SavedRecord second = SaveRecord(*read, dir.path());
    EXPECT_EQ(second.xml, first.xml);
    EXPECT_EQ(second.data, first.data);

    // Without a profile there is no such element, and both meshes still go out, empty.
    auto bare = kind.make(&tooth);
    const SavedRecord empty = SaveRecord(*bare, dir.path());
    EXPECT_FALSE(empty.xml.contains("EmergencyProfile"));
    const QStringList bareLines =
        MergeKeysByPython(Write("bare.xml", empty.xml), Write("bare.data", empty.data)).split('\n');
    ASSERT_EQ(bareLines.size(), 3) << bareLines.join('\n').toStdString();
    EXPECT_EQ(bareLines[1], "CrownMergeMesh 8 1 0 0");
    EXPECT_EQ(bareLines[2], "CrownMergedMesh 8 1 0 0");
    auto bareRead = kind.make(&tooth);
    ASSERT_TRUE(LoadRecord(empty, dir.path(), *bareRead));
    EXPECT_EQ(bareRead->EmergencyProfile, nullptr);
  }
}
