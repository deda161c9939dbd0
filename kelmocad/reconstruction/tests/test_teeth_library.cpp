// The teeth libraries: a library made by scripts/make_teeth_library.py loaded through the
// registry, the left side mirrored from the right side's files, damaged mesh files and
// descriptions skipped with a log line, the description written in the C locale whatever the
// user's locale is, and a reconstruction finding its library and its teeth by GUID.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TestLog.h"
#include "xCADRuntime.h"
#include "xMeshLabel.h"
#include "xPolyData.h"
#include "xReconstructionRecord.h"
#include "xTeethLibraries.h"
#include "xToothInfo.h"
#include "xToothLibraryLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QProcess>

#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <clocale>
#include <cstdio>

namespace {

// Builds teeth libraries on disk with the python script, damages or edits some of them, and
// compares what the registry and the library class load with what was written. LibraryFolder makes
// the folder tree, and a registry built on its DataFolder reads it, so every change to the files
// has to come before the registry. The script gives this GUID to a library unless told otherwise,
// which is how two folders come to share one. The tests also change process-wide state (the
// locales, LOCPATH and the teeth database slot) and put it back at their end.
const char* kGuid = "{6c1f0c1e-0000-4000-8000-000000000001}";

// Gives the script's trimmed standard output, or a null string when it exits with an error or does
// not finish within 60 seconds.
QString RunScript(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("python3"), QStringList{QStringLiteral(VL_SOURCE_SCRIPTS "/make_teeth_library.py")} + arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A data folder with the libraries folder spelt as given, holding the script's library as "a".
struct LibraryFolder {
  // The folder is deleted with this object, so it has to outlive everything that still reads the
  // files.
  QTemporaryDir data;
  QString libraries;
  explicit LibraryFolder(const QString& spelling = QStringLiteral("teeth_libraries")) {
    libraries = data.path() + "/" + spelling;
    QDir().mkpath(libraries);
    EXPECT_TRUE(RunScript({libraries + "/a"}).isEmpty());
  }
  // The path ends with a slash, the form in which the tests hand a data folder to the registry.
  QString DataFolder() const { return data.path() + "/"; }
};

// Tooth 48 of the description becomes tooth 9 of quadrant 4, a tooth outside the chart.
bool MoveTooth48OutOfTheChart(const QString& path) {
  QFile meta(path);
  if (!meta.open(QIODevice::ReadOnly)) return false;
  QByteArray text = meta.readAll();
  meta.close();
  // The pattern includes the line break and the six spaces of the script's indentation. If that
  // layout changes, nothing is replaced and the result is still true; the tests then fail on their
  // count of 31 teeth.
  text.replace("<number>8</number>\n      <quadrant>4</quadrant>", "<number>9</number>\n      <quadrant>4</quadrant>");
  if (!meta.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return meta.write(text) == text.size();
}

// Copies the first three point ids of each cell in stored order, so comparing two results compares
// the winding as well as the triangles. It is meant for pure triangle meshes.
std::vector<std::array<vtkIdType, 3>> Triangles(vtkPolyData* mesh) {
  std::vector<std::array<vtkIdType, 3>> out;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (mesh->GetPolys()->InitTraversal(); mesh->GetPolys()->GetNextCell(n, ids);) out.push_back({ids[0], ids[1], ids[2]});
  return out;
}

}  // namespace

TEST(TeethLibrary, ScriptLibraryLoadsThroughTheRegistryAndMirrorsTheLeftSide) {
  LibraryFolder folder(QStringLiteral("Teeth_Libraries"));
  // The log has to exist before the registry, because loading happens in the registry's
  // constructor.
  TestLog log;
  const xTeethLibraries registry(folder.DataFolder());
  xTeethLibrary* library = registry.GetLibrary(kGuid);
  ASSERT_NE(library, nullptr) << "the folder is found whatever its case";
  EXPECT_EQ(registry.GetLibrary("{other}"), nullptr);
  EXPECT_EQ(library->GetName(), "Test Library");
  EXPECT_EQ(library->GetTeeth().size(), 32u);
  EXPECT_TRUE(log.Text().isEmpty()) << log.Text().toStdString();

  // Our reader against python's struct reading of the same file.
  xToothLibrary* right = library->GetTooth(4, 1, false);
  // GetTooth takes the number first and the quadrant second, so (4, 1) is tooth 14; xToothInfo
  // takes them the other way round. With false as the last argument a tooth that is not there
  // gives null and no entry is made.
  ASSERT_NE(right, nullptr);
  // The reply is one line: the point count, the triangle count, then x y z of each point. A failed
  // run gives an empty string, which splits into one word and is stopped by the size check.
  const QStringList check = RunScript({"-", "--check", folder.libraries + "/a/" + right->GetMeshPath(false, ".xpd")}).split(' ');
  ASSERT_GE(check.size(), 2);
  ASSERT_EQ(right->GetToothMesh()->GetNumberOfPoints(), check[0].toInt());
  EXPECT_EQ(right->GetToothMesh()->GetNumberOfPolys(), check[1].toInt());
  // Coordinate k of point i is word 2 + 3i + k, so the y of point 1 is word 6.
  for (vtkIdType i = 0; i < right->GetToothMesh()->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(right->GetToothMesh()->GetPoint(i)[k], check[2 + 3 * i + k].toFloat());
  // The two jaws' pontic files differ in size, 6 points for the upper and 4 for the lower, so a
  // mesh taken from the wrong jaw shows in the count.
  EXPECT_EQ(right->GetPonticMesh()->GetNumberOfPoints(), 6);
  EXPECT_EQ(library->GetTooth(4, 4, false)->GetPonticMesh()->GetNumberOfPoints(), 4) << "the lower jaw's file";

  // Tooth 24 is tooth 14 mirrored in y with its triangles turned.
  xToothLibrary* left = library->GetTooth(4, 2, false);
  ASSERT_NE(left, nullptr);
  // Both sides name the same file; only the loaded mesh differs.
  EXPECT_EQ(left->GetMeshPath(false, ".xpd"), right->GetMeshPath(false, ".xpd"));
  vtkNew<vtkTransform> mirror;
  // Scaling y by -1 turns the surface inside out. Reversing the cells afterwards makes the
  // triangles face outwards again, and the library has to do both.
  mirror->Scale(1, -1, 1);
  vtkNew<vtkTransformPolyDataFilter> transform;
  transform->SetInputData(right->GetToothMesh());
  transform->SetTransform(mirror);
  vtkNew<vtkReverseSense> reverse;
  reverse->SetInputConnection(transform->GetOutputPort());
  reverse->Update();
  vtkPolyData* expected = reverse->GetOutput();
  ASSERT_EQ(left->GetToothMesh()->GetNumberOfPoints(), expected->GetNumberOfPoints());
  for (vtkIdType i = 0; i < expected->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(left->GetToothMesh()->GetPoint(i)[k], expected->GetPoint(i)[k]);
  EXPECT_EQ(Triangles(left->GetToothMesh()), Triangles(expected));
  // Guards against a mirror that moves the points but keeps the triangles' order.
  EXPECT_NE(Triangles(left->GetToothMesh()), Triangles(right->GetToothMesh()));

  double center[3];
  left->GetToothWorldCenter(center);
  EXPECT_DOUBLE_EQ(center[0], 4 + 2) << "placed by its transformation";
  EXPECT_DOUBLE_EQ(center[1], -6);

  // The document's label of the tooth.
  CADRuntimeFixture runtime;
  // Passing true asks for the pontic, and the label reports itself as one. The pointer comparison
  // at the end shows that it does not share the library's mesh object.
  const auto label = CreateToothMeshLabel(*left, true);
  EXPECT_EQ(label->GetName(), "24");
  EXPECT_EQ(label->GetKind(), 2);
  EXPECT_TRUE(label->IsPontic());
  EXPECT_TRUE(label->IsMaxilla());
  EXPECT_EQ(label->GetNumberOfPoints(), 6);
  EXPECT_NE(label->GetMesh(), left->GetPonticMesh()) << "a copy";
}

TEST(TeethLibrary, DamagedFilesAreSkippedAndLogged) {
  LibraryFolder folder;
  const QString a = folder.libraries + "/a/";
  // A point count the file does not hold, a cell index past the points, a file cut short, none.
  auto Patch = [](const QString& path, qint64 at, qint64 value) {
    QFile file(path);
    // ReadWrite keeps the existing content, so only the eight bytes at the given offset change and
    // the file keeps its length.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(at);
    file.write(reinterpret_cast<const char*>(&value), 8);
  };
  // The file begins with its point count as an 8-byte integer; 2^40 points cannot fit in it.
  Patch(a + "teeth/upperjaw/1.xpd", 0, qint64(1) << 40);
  // The offset is 8 + 72 + 16 = 96: past the point count, six points of 12 bytes and two more
  // 8-byte values. The index there becomes 6, while the valid ones are 0 to 5.
  Patch(a + "teeth/upperjaw/2.xpd", 8 + 12 * 6 + 8 + 8, 6);
  // Fifty bytes end inside the point data, which would run to byte 80.
  QFile::resize(a + "teeth/upperjaw/3.xpd", 50);
  QFile::remove(a + "teeth/upperjaw/5.xpd");
  // A second library with the same GUID replaces the first; a broken one and one without a
  // description are skipped.
  EXPECT_TRUE(RunScript({folder.libraries + "/b", "--name", "Later"}).isEmpty());
  EXPECT_TRUE(RunScript({folder.libraries + "/c", "--guid", "{broken}"}).isEmpty());
  QFile broken(folder.libraries + "/c/meta_data.xml");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("<library><name>x</name><teeth><tooth>");
  broken.close();
  // This folder stays empty and stands for the library without a description.
  QDir().mkpath(folder.libraries + "/d");
  // A tooth outside the chart is dropped from its library.
  ASSERT_TRUE(MoveTooth48OutOfTheChart(folder.libraries + "/b/meta_data.xml"));

  TestLog log;
  const xTeethLibraries registry(folder.DataFolder());
  // Four folders leave one library: b replaces a, c does not parse and d has no description.
  ASSERT_EQ(registry.GetLibraries().size(), 1u);
  EXPECT_EQ(registry.GetLibrary(kGuid)->GetName(), "Later");
  EXPECT_EQ(registry.GetLibrary(kGuid)->GetTeeth().size(), 31u);
  // The moved tooth is not kept under its new number either.
  EXPECT_EQ(registry.GetLibrary(kGuid)->GetTooth(9, 4, false), nullptr);
  EXPECT_TRUE(log.Text().contains("outside the tooth chart"));
  EXPECT_TRUE(log.Text().contains("meta_data.xml does not parse"));
  EXPECT_TRUE(log.Text().contains("skipped (no readable meta_data.xml)"));

  // The registry kept b in place of a, so a is loaded directly to look at its damaged meshes. The
  // folder and the description come first: the description makes the tooth entries, and the meshes
  // are found relative to the folder.
  xTeethLibrary damaged;
  damaged.SetFolder(a);
  {
    QFile file(a + "meta_data.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(damaged.LoadDescription(QString::fromUtf8(file.readAll())));
  }
  damaged.LoadMeshes(false);
  // A crown that cannot be read leaves an empty mesh, not a null one, and does not affect the same
  // tooth's pontic. For number 2 the expected log text names tooth 12.
  for (int number : {1, 2, 3, 5}) {
    SCOPED_TRACE(number);
    xToothLibrary* tooth = damaged.GetTooth(number, 1, false);
    EXPECT_EQ(tooth->GetToothMesh()->GetNumberOfPoints(), 0);
    EXPECT_EQ(tooth->GetPonticMesh()->GetNumberOfPoints(), 6) << "the pontic file is whole";
    EXPECT_TRUE(log.Text().contains(QStringLiteral("tooth 1%1 crown missing or unreadable").arg(number)));
  }
  // Tooth 14 was left untouched and shows that the damage to its neighbours does not stop the
  // loading.
  EXPECT_EQ(damaged.GetTooth(4, 1, false)->GetToothMesh()->GetNumberOfPoints(), 6);
}

TEST(TeethLibrary, DescriptionIsWrittenAndReadInTheCLocale) {
  const QLocale before;
  // Qt and the C library each have a locale of their own, and number formatting can go through
  // either, so both are switched to German.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Called with null, setlocale only reports the current setting. The text is copied because later
  // calls may overwrite its buffer.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The C library's German locale, compiled from the system's locale sources into a folder of
  // the test's own.
  QTemporaryDir locales;
  QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.path() + "/de_DE.UTF-8"});
  // LOCPATH has to be set before setlocale, which looks there for the compiled locale.
  qputenv("LOCPATH", locales.path().toLocal8Bit());
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the German locale could not be made";
  char probe[32];
  // Without this probe the checks below could pass simply because the German locale was not in
  // force.
  std::snprintf(probe, sizeof(probe), "%f", 1.25);
  EXPECT_STREQ(probe, "1,250000") << "printf follows the user's locale here";

  xTeethLibrary library;
  EXPECT_EQ(library.GetTooth(5, 1, false), nullptr);
  xToothLibrary* tooth = library.GetTooth(5, 1, true);
  ASSERT_EQ(library.GetTeeth().size(), 1u);
  // Asking with true adds a second tooth, which is why two are read back later. The pointer to the
  // first stays good, as the library holds its teeth by owning pointers.
  EXPECT_EQ(library.GetTooth(6, 3, true)->GetMeshPath(true, ".xpd"), "pontics/lowerjaw/6.xpd");
  QDomDocument doc;
  QDomElement root = doc.createElement("library");
  doc.appendChild(root);
  library.WriteData(doc, root, nullptr);
  const QString identity = root.firstChildElement("teeth").firstChildElement("tooth").firstChildElement("transformation").text();
  // A new tooth has the identity, written row by row with six decimals.
  EXPECT_EQ(identity,
            "1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 "
            "0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000");

  // VTK applies the later rotation first, so the translation stays 1.25, -2.5, 0.125 in the last
  // column. With a decimal comma the first of these would appear as 1,250000, which the search for
  // "1,25" finds.
  tooth->GetTransformation()->Translate(1.25, -2.5, 0.125);
  tooth->GetTransformation()->RotateZ(30);
  QDomDocument doc2;
  QDomElement root2 = doc2.createElement("library");
  doc2.appendChild(root2);
  library.WriteData(doc2, root2, nullptr);
  const QByteArray xml = doc2.toByteArray();
  EXPECT_FALSE(xml.contains("1,25")) << "no decimal commas";

  QTemporaryDir dir;
  QFile file(dir.path() + "/meta_data.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml);
  file.close();
  QProcess lint;
  lint.start("xmllint", {"--noout", file.fileName()});
  ASSERT_TRUE(lint.waitForFinished(30000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

  xTeethLibrary read;
  ASSERT_TRUE(read.LoadDescription(QString::fromUtf8(xml)));
  ASSERT_EQ(read.GetTeeth().size(), 2u);
  vtkMatrix4x4* a = tooth->GetTransformation()->GetMatrix();
  vtkMatrix4x4* b = read.GetTooth(5, 1, false)->GetTransformation()->GetMatrix();
  // Six decimals round by at most 5e-7: cos 30 = 0.8660254 is written as 0.866025, which is off by
  // about 4e-7.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(b->GetElement(r, c), a->GetElement(r, c), 5e-7);

  std::setlocale(LC_ALL, previous.c_str());
  qunsetenv("LOCPATH");
  QLocale::setDefault(before);
}

TEST(TeethLibrary, DescriptionEdgeCases) {
  struct Case {
    const char* what;
    const char* xml;
    size_t teeth;
    double m03;  // matrix element (0, 3) of the first tooth
  };
  // The fourth number is element (0, 3), because the matrix is read row by row. The first row
  // gives 18 numbers, of which the last two are ignored; the second gives only four, the fourth
  // being no number.
  const Case cases[] = {
      {"more than 16 numbers: the first 16", "<l><teeth><tooth><number>1</number><quadrant>1</quadrant><transformation>1 0 0 7 0 1 0 0 0 0 1 0 0 0 0 1 99 99</transformation></tooth></teeth></l>", 1, 7},
      {"text that is no number counts 0", "<l><teeth><tooth><number>1</number><quadrant>1</quadrant><transformation>1 0 0 x</transformation></tooth></teeth></l>", 1, 0},
      {"two entries of one tooth both kept", "<l><teeth><tooth><number>1</number><quadrant>1</quadrant><transformation>1 0 0 3 0 1 0 0 0 0 1 0 0 0 0 1</transformation></tooth><tooth><number>1</number><quadrant>1</quadrant></tooth></teeth></l>", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xTeethLibrary library;
    ASSERT_TRUE(library.LoadDescription(QString::fromLatin1(c.xml)));
    ASSERT_EQ(library.GetTeeth().size(), c.teeth);
    // With two entries of the same tooth the lookup returns the first.
    EXPECT_EQ(library.GetTooth(1, 1, false), library.GetTeeth()[0].get());
    EXPECT_EQ(library.GetTeeth()[0]->GetTransformation()->GetMatrix()->GetElement(0, 3), c.m03);
    // A description without a GUID keeps the default one.
    EXPECT_EQ(library.GetGuid(), "teeth_library");
  }
  TestLog log;
  xTeethLibrary broken;
  // A failed parse returns false and leaves the name and the teeth as in a new library.
  EXPECT_FALSE(broken.LoadDescription("<l><name>x</name"));
  EXPECT_EQ(broken.GetName(), "teeth_library");
  EXPECT_TRUE(broken.GetTeeth().empty());
}

TEST(TeethLibrary, AReconstructionFindsItsLibraryAndTeethByGuid) {
  LibraryFolder folder;
  // Three folders of one GUID: the last in sorted order stays, whichever was made last.
  EXPECT_TRUE(RunScript({folder.libraries + "/b", "--name", "Last"}).isEmpty());
  // Sorted, the folders of this GUID are 0, a and b. Since 0 is made last, a registry that went by
  // age would keep "First".
  EXPECT_TRUE(RunScript({folder.libraries + "/0", "--name", "First"}).isEmpty());
  EXPECT_TRUE(RunScript({folder.libraries + "/c", "--name", "Other", "--guid", "{other}"}).isEmpty());
  // Tooth 48 of the last folder names a tooth outside the chart: that entry is dropped.
  ASSERT_TRUE(MoveTooth48OutOfTheChart(folder.libraries + "/b/meta_data.xml"));

  CADRuntimeFixture runtime;
  xTeethLibraries registry(folder.DataFolder());
  xTeethLibraries* previous = GetTeethDatabase();
  *GetTeethDatabaseSlot() = &registry;
  // Four folders give two libraries, one for each GUID.
  ASSERT_EQ(registry.GetLibraries().size(), 2u);
  EXPECT_EQ(registry.GetLibraries().begin()->first, kGuid) << "keys in UTF-16 order: '{6' before '{o'";
  xTeethLibrary* library = registry.GetLibrary(kGuid);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->GetName(), "Last");

  xReconstructionRecord record(QStringLiteral("CrownBridgeReconstruction"));
  record.SetIdentity(QStringLiteral("Case"), kGuid, 0);
  EXPECT_EQ(FindReconstructionLibrary(record), library);
  // The first digit of the name is the quadrant and the second the number, so "24" has to find
  // GetTooth(4, 2).
  const xToothInfo t24(QStringLiteral("24"), kGuid, 0), t14(QStringLiteral("14"), kGuid, 0),
      t48(QStringLiteral("48"), kGuid, 0);
  EXPECT_EQ(FindLibraryTooth(record, &t24), library->GetTooth(4, 2, false));
  EXPECT_NE(FindLibraryTooth(record, &t24), FindLibraryTooth(record, &t14)) << "each quadrant its own entry";
  EXPECT_EQ(FindLibraryTooth(record, &t48), nullptr);
  EXPECT_EQ(library->GetTeeth().size(), 31u) << "a lookup makes no entry";
  EXPECT_EQ(FindLibraryTooth(record, nullptr), nullptr);

  record.SetIdentity(QStringLiteral("Case"), QStringLiteral("{missing}"), 0);
  EXPECT_EQ(FindReconstructionLibrary(record), nullptr);
  EXPECT_EQ(FindLibraryTooth(record, &t24), nullptr);
  // The valid GUID is set again so that the null results below come from the missing registry
  // alone.
  record.SetIdentity(QStringLiteral("Case"), kGuid, 0);
  *GetTeethDatabaseSlot() = nullptr;
  EXPECT_EQ(FindReconstructionLibrary(record), nullptr) << "no registry";
  EXPECT_EQ(FindLibraryTooth(record, &t24), nullptr);
  *GetTeethDatabaseSlot() = previous;

  // Without a libraries folder the registry is empty, and says so in the CAD log.
  QTemporaryDir empty;
  TestLog log;
  const xTeethLibraries none(empty.path() + "/");
  EXPECT_TRUE(none.GetLibraries().empty());
  EXPECT_TRUE(log.Text().contains("no teeth_libraries folder")) << log.Text().toStdString();
}
