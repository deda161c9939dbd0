// The implant library entry on its own: the library form's words and identifiers, what types and
// subtypes inherit (only what their parent read before them), matching a stored copy anywhere in
// the tree, the project form written and read back (numbers of the wrong width refused), and the
// STL loaders over a real library folder with names written on Windows, including the names that
// lead outside the folder and are refused.
#include "xImplantLibraryEntry.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xProjectElements.h"
#include "xStlFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Entry = xImplantLibraryEntry;

// A root entry read as the registry reads a description file.
std::unique_ptr<Entry> ParseLibrary(const QString& xml, const QString& folder = QStringLiteral("/lib/A")) {
  // Null comes back both for text that is not well-formed XML and for a tree the entry refuses, so
  // callers assert the result before using it.
  QDomDocument document;
  if (!document.setContent(xml)) return nullptr;
  auto root = std::make_unique<Entry>(folder);
  if (!root->ReadData(document.documentElement(), nullptr)) return nullptr;
  return root;
}

// Numbers are printed in the short general format with up to six significant digits, so {1.25, -2,
// 3.5} gives "1.25,-2,3.5" without trailing zeros. The expected strings in the tables depend on
// that.
QString Vec(const std::array<float, 3>& v) { return QStringLiteral("%1,%2,%3").arg(v[0]).arg(v[1]).arg(v[2]); }

// Every value of the project form as one text, for whole-entry comparisons.
QString Values(const Entry& e) {
  // The 19 values stand in the order in which WriteData writes its elements, with flags as 0 or 1.
  // A new field has to be added here as well as to the tag list and the count in the round-trip
  // test, or a loss in writing or reading it goes unnoticed.
  return QStringList{QString::number(e.GetLevel()), e.GetDir(), e.GetKeyword(), e.GetDisplayInformation(),
                     e.GetSupportFilename(), e.GetScrewFilename(), e.GetMarkerFilename(), e.GetImplantFilename(),
                     QString::number(e.IsWithInterface()), QString::number(e.IsWithRotationLock()),
                     QString::number(e.GetGeometryType()), e.GetLibraryIdentifier(), e.GetScrewLibraryIdentifier(),
                     QString::number(e.GetSupportOrientation()), e.GetProducer(), e.GetSystemName(),
                     Vec(e.GetAxisOcclusal()), Vec(e.GetRegistrationClickCenter()), Vec(e.GetAxisAsymmetric())}
      .join(QLatin1Char('|'));
}

// The root sets each value of the form except level and folder, with a different text for each
// string, so two swapped fields cannot cancel out. The leaf sets only its display text, which
// means that everything else compared on it has come down through two levels of inheritance.
const char* kRich = R"(<ImplantLibrary>
  <Producer>Acme</Producer><SystemName>Fixture</SystemName><Keyword>fx</Keyword>
  <DisplayInformation>Fixture 4.1</DisplayInformation><SupportFilename>sup.stl</SupportFilename>
  <ScrewFilename>scr.stl</ScrewFilename><MarkerFilename>mark.stl</MarkerFilename>
  <ImplantFilename>imp.stl</ImplantFilename><IsWithInterface>true</IsWithInterface>
  <IsWithRotationLock>1</IsWithRotationLock><GeometryType>conical</GeometryType>
  <LibraryIdentifier>VQ-41</LibraryIdentifier><LibraryIdentifier>SCR-7</LibraryIdentifier>
  <SupportOrientation>TRUE</SupportOrientation>
  <AxisOcclusal><x>0</x><y>0.5</y><z>1</z></AxisOcclusal>
  <RegistrationClickCenter><x>1.25</x><y>-2</y><z>3.5</z></RegistrationClickCenter>
  <AxisAsymmetric><x>1</x><y>0</y><z>0</z></AxisAsymmetric>
  <ImplantTypeConfig><ImplantSubtypeConfig><DisplayInformation>Leaf</DisplayInformation></ImplantSubtypeConfig></ImplantTypeConfig>
</ImplantLibrary>)";

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A log that cannot be opened, for instance because nothing has been written yet, reads as an
// empty string. The first entry therefore still shows up as growth from zero.
QString ReadLog(const xCADLog& log) {
  QFile file(QString::fromStdString(log.GetPath()));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(ImplantLibraryEntry, LibraryFormReadsWordsAndIdentifiers) {
  struct Case {
    const char* xml;
    // Each row brings its own getter and turns the value into text, so numbers, flags, strings and
    // triples can share one table.
    std::function<QString(const Entry&)> value;
    const char* expected;
  };
  const auto geometry = [](const Entry& e) { return QString::number(e.GetGeometryType()); };
  const auto iface = [](const Entry& e) { return QString::number(e.IsWithInterface()); };
  // The geometry words ignore case and surrounding blanks, and a word that is not known gives 0.
  // The digit 2 is no word, so it gives 0 too, and in the row with conical followed by oval the
  // later element resets the 2 already read. Flags accept "true" in any case or "1". A
  // LibraryIdentifier goes to the implant when it starts with capital VQ and to the screw
  // otherwise, which is why "vq-1" ends up on the screw's side. Element names, unlike the words,
  // are case-sensitive.
  const Case cases[] = {
      {"<GeometryType>Conical</GeometryType>", geometry, "2"},
      {"<GeometryType> PARALLEL </GeometryType>", geometry, "1"},
      {"<GeometryType>internal</GeometryType>", geometry, "0"},
      {"<GeometryType>2</GeometryType>", geometry, "0"},
      {"<GeometryType>conical</GeometryType><GeometryType>oval</GeometryType>", geometry, "0"},
      {"<IsWithInterface>TRUE</IsWithInterface>", iface, "1"},
      {"<IsWithInterface>1</IsWithInterface>", iface, "1"},
      {"<IsWithInterface>yes</IsWithInterface>", iface, "0"},
      {"<IsWithRotationLock>True</IsWithRotationLock>", [](const Entry& e) { return QString::number(e.IsWithRotationLock()); }, "1"},
      {"<SupportOrientation>1</SupportOrientation>", [](const Entry& e) { return QString::number(e.GetSupportOrientation()); }, "1"},
      {"<LibraryIdentifier>VQ-100</LibraryIdentifier><LibraryIdentifier>S-7</LibraryIdentifier>",
       [](const Entry& e) { return e.GetLibraryIdentifier() + "/" + e.GetScrewLibraryIdentifier(); }, "VQ-100/S-7"},
      {"<LibraryIdentifier>vq-1</LibraryIdentifier>",
       [](const Entry& e) { return e.GetLibraryIdentifier() + "/" + e.GetScrewLibraryIdentifier(); }, "/vq-1"},
      // Not a key of the library form: a text without children reads as nothing.
      {"<ScrewLibraryIdentifier>S-9</ScrewLibraryIdentifier>", [](const Entry& e) { return e.GetScrewLibraryIdentifier(); }, ""},
      {"<Level>7</Level>", [](const Entry& e) { return QString::number(e.GetLevel()); }, "0"},
      {"<keyword>lower</keyword>", [](const Entry& e) { return e.GetKeyword(); }, ""},
      {"<Group><More><Keyword>deep</Keyword></More></Group>", [](const Entry& e) { return e.GetKeyword(); }, "deep"},
      {"<RegistrationClickCenter><z>1.5</z><x>-2</x></RegistrationClickCenter>",
       [](const Entry& e) { return Vec(e.GetRegistrationClickCenter()); }, "-2,0,1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    // The wrapper gives a row with two elements the single root that XML demands.
    const auto root = ParseLibrary(QStringLiteral("<Lib>%1</Lib>").arg(QLatin1String(c.xml)));
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->IsProjectMode());
    EXPECT_EQ(c.value(*root), QLatin1String(c.expected));
  }
}

TEST(ImplantLibraryEntry, TypesInheritWhatTheirParentReadBefore) {
  // The order of the elements is what is tested. A child starts as a copy of its parent at the
  // moment its element is met, so anything the parent reads later does not reach it.
  // MarkerFilename follows the subtype inside T1, and SystemName stands between the two types.
  const auto root = ParseLibrary(R"(<Lib>
    <Producer>P</Producer><Keyword>root</Keyword><ImplantFilename>imp.stl</ImplantFilename>
    <AxisOcclusal><z>1</z></AxisOcclusal>
    <ImplantTypeConfig>
      <DisplayInformation>T1</DisplayInformation><ScrewFilename>s1.stl</ScrewFilename>
      <ImplantSubtypeConfig><DisplayInformation>T1a</DisplayInformation><LibraryIdentifier>VQ1a</LibraryIdentifier></ImplantSubtypeConfig>
      <MarkerFilename>late.stl</MarkerFilename>
    </ImplantTypeConfig>
    <SystemName>after</SystemName>
    <ImplantTypeConfig><DisplayInformation>T2</DisplayInformation><IsWithInterface>true</IsWithInterface></ImplantTypeConfig>
  </Lib>)");
  ASSERT_TRUE(root);
  struct Case {
    // Child indices from the root down: an empty path is the root itself, and {0, 0} is the first
    // child of its first child.
    std::vector<int> path;
    int level;
    const char *display, *screw, *marker, *system, *library;
    bool withInterface;
    size_t children;
  };
  // T1 has late.stl but its subtype does not, because the subtype was copied before that line was
  // read. T1 has no system name, while T2, which comes after the name, has "after". T2 has no
  // screw, since s1.stl belongs to its sibling and was never set on the root.
  const Case cases[] = {
      {{}, 0, "", "", "", "after", "", false, 2},
      {{0}, 1, "T1", "s1.stl", "late.stl", "", "", false, 1},
      {{0, 0}, 2, "T1a", "s1.stl", "", "", "VQ1a", false, 0},
      {{1}, 1, "T2", "", "", "after", "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const Entry* e = root.get();
    for (int i : c.path) {
      // The assertion keeps a tree that came out too small from being indexed past its end.
      ASSERT_LT(size_t(i), e->GetChildren().size());
      e = e->GetChildren()[size_t(i)].get();
    }
    EXPECT_EQ(e->GetLevel(), c.level);
    EXPECT_EQ(e->GetDisplayInformation(), c.display);
    EXPECT_EQ(e->GetScrewFilename(), c.screw);
    EXPECT_EQ(e->GetMarkerFilename(), c.marker);
    EXPECT_EQ(e->GetSystemName(), c.system);
    EXPECT_EQ(e->GetLibraryIdentifier(), c.library);
    EXPECT_EQ(e->IsWithInterface(), c.withInterface);
    EXPECT_EQ(e->GetChildren().size(), c.children);
    // Inherited from the root by every descendant.
    EXPECT_EQ(e->GetDir(), "/lib/A");
    EXPECT_EQ(e->GetProducer(), "P");
    EXPECT_EQ(e->GetKeyword(), "root");
    EXPECT_EQ(e->GetImplantFilename(), "imp.stl");
    EXPECT_EQ(e->GetAxisOcclusal()[2], 1.0f);
    EXPECT_FALSE(e->IsProjectMode());
  }
}

TEST(ImplantLibraryEntry, ProjectFormRoundTripsAndRefusesWrongWidths) {
  const auto root = ParseLibrary(QString::fromUtf8(kRich));
  ASSERT_TRUE(root);
  ASSERT_EQ(root->GetChildren().size(), 1u);
  const Entry& leaf = *root->GetChildren()[0]->GetChildren()[0];

  QDomDocument document;
  QDomElement parent = document.createElement(QStringLiteral("MarkerRegistration"));
  document.appendChild(parent);
  // WriteData is not const, hence the cast; the leaf itself belongs to root.
  const QDomElement written = const_cast<Entry&>(leaf).WriteData(document, parent, nullptr);
  EXPECT_EQ(written.tagName(), "ImplantLibraryEntry");
  QStringList tags;
  for (QDomElement c = written.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) tags << c.tagName();
  // The order of the elements is part of the form that is checked, not just their presence.
  EXPECT_EQ(tags.join(' '), "Level Dir Keyword DisplayInformation SupportFilename ScrewFilename MarkerFilename "
                            "ImplantFilename IsWithInterface IsWithRotationLock GeometryType LibraryIdentifier "
                            "ScrewLibraryIdentifier SupportOrientation Producer SystemName AxisOcclusal "
                            "RegistrationClickCenter AxisAsymmetric");
  // The root has a child, which the project form leaves out.
  QDomElement rootParent = document.createElement(QStringLiteral("Other"));
  // The count equals the number of tags listed above, so nothing was written for the type below
  // the root. This element's parent is never appended to the document, and the clones made further
  // down therefore hold the leaf's element only.
  EXPECT_EQ(root->WriteData(document, rootParent, nullptr).childNodes().count(), 19);

  // Read back through the parent, as an owner that descends into its element would.
  Entry stored;
  // The reader is given the parent and finds the entry's element among its children by itself.
  ASSERT_TRUE(xSerialize::ReadChildren(&stored, parent, nullptr, false));
  EXPECT_TRUE(stored.IsProjectMode());
  EXPECT_EQ(Values(stored), Values(leaf));
  // Comparing with the leaf alone would pass if both sides were wrong in the same way, so the text
  // is also spelled out. It begins with level 2, and the folder, the file names and the vectors
  // are those the root had.
  EXPECT_EQ(Values(stored), "2|/lib/A|fx|Leaf|sup.stl|scr.stl|mark.stl|imp.stl|1|1|2|VQ-41|SCR-7|1|Acme|Fixture|"
                            "0,0.5,1|1.25,-2,3.5|1,0,0");
  EXPECT_TRUE(stored.GetChildren().empty());
  // A copy is one level deeper; a fresh library finds the stored entry from its root.
  EXPECT_EQ(Entry(stored).GetLevel(), 3);
  EXPECT_TRUE(Entry(stored).IsProjectMode());
  // The stored entry is in project mode and has no children, and neither keeps it from matching
  // the leaf in the library.
  EXPECT_TRUE(root->Matches(&stored));

  // Damaged numbers (a crafted project): the read fails and the triple keeps its value.
  struct Bad {
    const char* tag;
    QByteArray bytes;
  };
  // The rows cover widths that are too small and too large: for the triples, 8 bytes are fewer
  // than three floats take and 64 are more.
  const Bad bad[] = {{"Level", QByteArray(8, '\1')},
                     {"GeometryType", QByteArray(2, '\1')},
                     {"IsWithInterface", QByteArray(4, '\1')},
                     {"AxisOcclusal", QByteArray(8, '\0')},
                     {"RegistrationClickCenter", QByteArray(64, '\x7f')}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.tag);
    // A deep clone for each row keeps the damage to one field, so a failure can be put down to
    // that field.
    QDomDocument copy = document.cloneNode(true).toDocument();
    QDomElement element = copy.documentElement().firstChildElement().firstChildElement(QLatin1String(b.tag));
    ASSERT_FALSE(element.isNull());
    // The replacement is still valid Base64, so it is the decoded length that makes the read fail
    // and not the decoding.
    element.firstChild().setNodeValue(QString::fromLatin1(b.bytes.toBase64()));
    Entry damaged;
    EXPECT_FALSE(xSerialize::ReadChildren(&damaged, copy.documentElement(), nullptr, false));
    // The document holds 1.25,-2,3.5 for this triple. Each damaged element is either this one or
    // one written before it, so the zeros show both that a bad triple is not partly stored and
    // that reading stops at the first bad value.
    EXPECT_EQ(Vec(damaged.GetRegistrationClickCenter()), "0,0,0");
  }
}

TEST(ImplantLibraryEntry, MatchesComparesTheEightStringsAnywhereBelow) {
  const auto root = ParseLibrary(QString::fromUtf8(kRich));
  ASSERT_TRUE(root);
  const Entry& leaf = *root->GetChildren()[0]->GetChildren()[0];
  EXPECT_TRUE(root->Matches(&leaf));
  EXPECT_FALSE(root->Matches(nullptr));
  // An entry without children can only compare itself, and its strings are empty.
  EXPECT_FALSE(Entry().Matches(&leaf));

  QDomDocument document;
  QDomElement parent = document.createElement(QStringLiteral("P"));
  document.appendChild(parent);
  const_cast<Entry&>(leaf).WriteData(document, parent, nullptr);
  struct Case {
    const char* tag;
    bool matches;
  };
  // Producer, SystemName and Dir may differ without breaking the match. A project stored with
  // another library folder therefore still finds its entry, while a change to one of the other
  // eight strings loses it.
  const Case cases[] = {{"Keyword", false},           {"DisplayInformation", false}, {"MarkerFilename", false},
                        {"ScrewFilename", false},     {"SupportFilename", false},    {"ImplantFilename", false},
                        {"LibraryIdentifier", false}, {"ScrewLibraryIdentifier", false},
                        {"Producer", true},           {"SystemName", true},          {"Dir", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    QDomDocument copy = document.cloneNode(true).toDocument();
    QDomElement element = copy.documentElement().firstChildElement().firstChildElement(QLatin1String(c.tag));
    element.firstChild().setNodeValue(QString::fromLatin1(QByteArray("changed").toBase64()));
    Entry stored;
    // A string may have another length than before, so the read succeeds here and the result
    // depends on the comparison alone.
    ASSERT_TRUE(xSerialize::ReadChildren(&stored, copy.documentElement(), nullptr, false));
    EXPECT_EQ(root->Matches(&stored), c.matches);
  }
}

TEST(ImplantLibraryEntry, WindowsNamesResolveInsideTheFolderOnly) {
  QTemporaryDir temp;
  const QString library = temp.path() + "/Library";
  const QString system = library + "/SysA";
  ASSERT_TRUE(QDir().mkpath(system + "/Sub"));
  // The test needs the example block.stl of the admesh package installed at this path. The copy
  // gets mixed case so that names written differently have something to find.
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/doc/admesh/examples/block.stl"), system + "/Sub/Body.STL"));
  // The targets outside the folder really exist, so an empty result for them cannot be explained
  // by a missing file.
  WriteFile(library + "/outside.stl", "solid x\nendsolid x\n");
  WriteFile(temp.path() + "/far.stl", "solid x\nendsolid x\n");
  // By its name the link lies inside the system folder; only following it shows that the file is
  // elsewhere.
  ASSERT_TRUE(QFile::link(temp.path() + "/far.stl", system + "/link.stl"));
  // The expected path is canonical because the temporary folder may itself be reached through a
  // link, and a plain joined path would then differ from the resolved one.
  const QString body = QFileInfo(system + "/Sub/Body.STL").canonicalFilePath();

  xCADLog log(temp.path().toStdString() + "/");
  *GetCADLogSlot() = &log;
  struct Case {
    QString dir, name, root, expected;
    bool refused;
  };
  // Backslashes, doubled separators and wrong case all lead to the same file. A Windows folder
  // that does not exist here is replaced by the folder of the same last name under the root, so
  // "D:\Data\sysa\" becomes SysA; without a root, or without such a folder, the result is empty.
  // Absolute names are accepted as long as they end up inside. Names that are merely missing or
  // empty give an empty result without a log entry, while those leading outside are logged too.
  const Case cases[] = {
      {system, "Sub\\Body.STL", library, body, false},
      {system, "sub/body.stl", library, body, false},
      {system, ".\\SUB\\\\BODY.stl", library, body, false},
      {system + "/Sub/Body.STL", "x", library, "", false},
      {"C:\\Implants\\SysA", "Sub\\Body.STL", library, body, false},
      {"D:\\Data\\sysa\\", "sub\\body.stl", library, body, false},
      {"C:\\Implants\\SysA", "Sub\\Body.STL", "", "", false},
      {"C:\\Implants\\Other", "Sub\\Body.STL", library, "", false},
      {system, system + "/Sub/Body.STL", library, body, false},
      {system, "missing.stl", library, "", false},
      {system, "", library, "", false},
      {system, "..\\outside.stl", library, "", true},
      {system, "Sub/../../outside.stl", library, "", true},
      {system, library + "/outside.stl", library, "", true},
      {system, "C:\\outside.stl", library, "", true},
      {system, "link.stl", library, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.dir + " : " + c.name).toStdString());
    // The log grows over the whole table, so each row is judged by what it added and not by the
    // log's content.
    const QString before = ReadLog(log);
    EXPECT_EQ(Entry::ResolveFile(c.dir, c.name, c.root), c.expected);
    EXPECT_EQ(ReadLog(log).size() > before.size(), c.refused) << "a refusal is logged";
  }
  *GetCADLogSlot() = nullptr;
}

TEST(ImplantLibraryEntry, LoadersReadRealStlAndLeaveTheMeshOnFailure) {
  QTemporaryDir temp;
  const QString system = temp.path() + "/SysA";
  ASSERT_TRUE(QDir().mkpath(system + "/Sub"));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/doc/admesh/examples/block.stl"), system + "/Sub/Body.STL"));
  WriteFile(system + "/notstl.stl", "this is not an STL file at all, only words");
  WriteFile(temp.path() + "/outside.stl", "solid x\nendsolid x\n");
  // Two triangles whose shared edge differs by less than the clean tolerance.
  vtkNew<vtkPolyData> twins;
  vtkNew<vtkPoints> points;
  // Points 3 and 4 repeat points 1 and 2 shifted by 1e-6 in z, so the six corners stand for four
  // distinct places.
  for (const auto& p : {std::array<float, 3>{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 0, 1e-6f}, {0, 10, 1e-6f}, {10, 10, 0}})
    points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> triangles;
  // The second triangle uses the shifted pair for the shared edge. STL stores three corners for
  // each triangle and no sharing, so the edge can only be joined again by merging points on
  // loading.
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {3, 5, 4};
  triangles->InsertNextCell(3, a);
  triangles->InsertNextCell(3, b);
  twins->SetPoints(points);
  twins->SetPolys(triangles);
  QByteArray binary;
  WriteBinaryStl(twins, binary);
  WriteFile(system + "/screw.stl", binary);

  // In the raw string each backslash is a single character. The names differ in case from the
  // files on disk, so loading goes through the same lookup as above.
  const auto entry = ParseLibrary(R"(<Lib><ImplantFilename>sub\BODY.STL</ImplantFilename>
    <ScrewFilename>Screw.stl</ScrewFilename><SupportFilename>notstl.stl</SupportFilename>
    <MarkerFilename>..\outside.stl</MarkerFilename></Lib>)",
                                  system);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->HasImplantFile());
  EXPECT_TRUE(entry->HasScrewFile());
  // This is true although the file holds only words: the check is about the file being there, and
  // its content matters only when it is loaded.
  EXPECT_TRUE(entry->HasSupportFile());

  vtkNew<vtkPolyData> implant;
  ASSERT_TRUE(entry->LoadImplantMesh(implant));
  // The block is a box: 12 triangles bring 36 separate corners, which merge into 8.
  EXPECT_EQ(implant->GetNumberOfPoints(), 8);
  EXPECT_EQ(implant->GetNumberOfPolys(), 12);
  EXPECT_NEAR(implant->GetBounds()[1], 1.9685, 1e-4);

  vtkNew<vtkPolyData> screw;
  ASSERT_TRUE(entry->LoadScrewMesh(screw));
  // Six corners become four, because 3 falls together with 1 and 4 with 2.
  EXPECT_EQ(screw->GetNumberOfPoints(), 4) << "coincident points merged";
  EXPECT_EQ(screw->GetNumberOfPolys(), 2);

  // Failures leave what the mesh held.
  const std::vector<std::function<bool(vtkPolyData*)>> failing = {
      [&](vtkPolyData* m) { return entry->LoadSupportMesh(m); },
      [&](vtkPolyData* m) { return entry->LoadMarkerMesh(m); },
      [&](vtkPolyData* m) { return Entry().LoadImplantMesh(m); },
      [&](vtkPolyData*) { return entry->LoadImplantMesh(nullptr); },
  };
  // In turn: a file that is not STL, a file outside the folder, an entry without a file name and a
  // null mesh. The last call never touches kept, so for it only the returned false is of interest.
  for (size_t i = 0; i < failing.size(); ++i) {
    SCOPED_TRACE(i);
    vtkNew<vtkPolyData> kept;
    // The mesh starts with known content, 4 points and 2 triangles, so that clearing it before a
    // failed read would be noticed.
    kept->DeepCopy(screw);
    EXPECT_FALSE(failing[i](kept));
    EXPECT_EQ(kept->GetNumberOfPoints(), 4);
    EXPECT_EQ(kept->GetNumberOfPolys(), 2);
  }
  // An empty name counts as no file, even though an entry without a folder has nothing to look in
  // either.
  EXPECT_FALSE(Entry().HasImplantFile());
  EXPECT_FALSE(Entry().HasScrewFile());
  EXPECT_FALSE(Entry().HasSupportFile());
}
