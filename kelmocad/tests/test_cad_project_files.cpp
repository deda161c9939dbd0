// CAD project files end to end: a saved pair of each kind is well-formed XML (xmllint) whose
// arrays decode (base64) to the values, its data file has the records' lengths, and a reload
// restores objects, ids, selections, reconstructions and tool data, dropping the history, tool and
// contact pairs of the document before.  Broken or missing files fail the load with the document
// as it was; a save that can not be written whole fails with the old pair kept.

#include "../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xCADProjectRecords.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBridgeReconstruction.h"
#include "xDentureReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xBoneSegmentationWidgetData.h"
#include "xVolumeLabel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// The tool's standard output (bytes, as base64 -d gives them).
QByteArray Tool(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                const QByteArray& input = {}) {
  QProcess process;
  process.start(program, arguments);
  // A null array, the default, means no input at all. With input, closing the write channel gives
  // the tool its end of file; without that, base64 -d would go on waiting for more.
  if (!input.isNull()) {
    process.write(input);
    process.closeWriteChannel();
  }
  process.waitForFinished(30000);
  // A tool that crashed reports -1, so its exit code can not be taken for the 0 of a good run.
  if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput();
}

// The same resolution gives the same mesh each time, so the tests call this again to get the
// expected counts. Resolution 12 gives 12 x 10 + 2 = 122 points and 240 triangles, 6 gives 26 and
// 48, 30 gives 842 and 1680.
vtkSmartPointer<vtkPolyData> Sphere(int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  // The smart pointer returned takes its own reference before the filter is destroyed, so the mesh
  // outlives the pipeline that made it.
  return triangles->GetOutput();
}

void RegisterRecords() {
  // Each test calls this before it saves or loads. The tool data needs a maker under its name
  // because a load starts from XML and has to create the right xWidgetData subclass itself.
  RegisterCADProjectRecords();
  RegisterWidgetDataMaker(QStringLiteral("BoneSegmentation"),
                          [] { return std::unique_ptr<xWidgetData>(new xBoneSegmentationWidgetData); });
}

// Two meshes, a volume, two reconstructions, both selections and one tool's data.
void Fill(CADRuntimeFixture& runtime) {
  xDocument& document = *runtime.document;
  // In a fresh document the ids come out as 1, 2 and 3, although no object is in the list yet when
  // they are drawn. The reload test relies on these numbers.
  auto upper = std::make_shared<xMeshLabel>("Upper jaw", 10, document.NextObjectId(), Sphere(12), true);
  auto crown = std::make_shared<xMeshLabel>(QString::fromUtf8("Krone 11 \xc3\xa4"), 13, document.NextObjectId(),
                                            Sphere(6), true);
  auto volume = std::make_shared<xVolumeLabel>("Model", 20, document.NextObjectId());
  const int dims[3] = {3, 2, 2};
  const double spacing[3] = {0.5, 0.5, 1}, origin[3] = {1, 2, 3};
  // ASSERT_TRUE returns from the function it stands in, so Fill must keep its void return type.
  // The grid has 3 x 2 x 2 = 12 voxels.
  ASSERT_TRUE(volume->SetGrid(dims, spacing, origin));
  // Quarters are exact in binary, so the reload can compare without a tolerance: the last voxel,
  // 11, holds 2.75.
  for (vtkIdType i = 0; i < volume->GetVoxelCount(); ++i) volume->GetVolumeValues()[i] = 0.25 * double(i);
  volume->GetMaskValues()[5] = 1;
  volume->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
  volume->SetFlipIntensities(true);
  volume->SetVisible(false);
  for (const auto& object : std::initializer_list<std::shared_ptr<xVisualObject>>{upper, crown, volume})
    document.GetObjects().push_back(object);
  // The crown comes first, against the order of the object list, so the saved ids 2, 1 show that
  // the selection keeps an order of its own.
  document.GetSelection() = {crown.get(), upper.get()};

  auto bridge = std::make_unique<xCrownBridgeReconstruction>();
  bridge->SetKind(4);
  auto denture = std::make_unique<xDentureReconstruction>();
  denture->SetKind(14);
  // The pointer has to be taken before the move below, which leaves `denture` null. The object
  // itself stays at the same address, so the selection remains valid once the list owns it.
  document.GetReconstructionSelection() = {denture.get()};
  document.GetReconstructions().push_back(std::move(bridge));
  document.GetReconstructions().push_back(std::move(denture));

  auto data = std::make_unique<xBoneSegmentationWidgetData>();
  // Two elements in each array give data file records of 8 + 2, 8 + 4 and 8 + 2 bytes, the last 32
  // bytes of the file. The cut file case below counts on that length.
  const std::uint8_t bytes[2] = {0, 255};
  const std::int16_t words[2] = {0, 255};
  data->mask.Set(bytes, 2);
  data->maskSmooth.Set(words, 2);
  data->seeds.Set(bytes, 2);
  // A marker value: the reload expects 3 back, while the failed loads must still show the 9 that
  // their own document held.
  data->segmentationQuality = 3;
  runtime.mode->SetToolData(7, std::move(data));
}

TEST(CADProjectFiles, APairOfEachKindIsValidAndReloads) {
  vltest::App();
  RegisterRecords();
  // The document's mode alone decides which pair of extensions is used; SaveProject and
  // LoadProject are given only the folder and the bare name.
  const struct {
    int kind;
    const char *project, *data;
  } kinds[] = {{3, ".vnpr", ".vnbd"}, {4, ".bspr", ".bsbd"}, {5, ".tspr", ".tsbd"},
               {7, ".mpr", ".mbd"},   {8, ".cspr", ".csbd"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    QTemporaryDir temp;
    const QString folder = temp.filePath("projects/case 1");  // made with its parents
    {
      // This runtime is destroyed at the end of the block, before the reload, so what the second
      // runtime holds afterwards can only have come from the two files.
      CADRuntimeFixture runtime;
      runtime.document->SetMode(k.kind);
      Fill(runtime);
      ASSERT_TRUE(runtime.document->SaveProject(folder, "case"));
    }
    const QString projectFile = folder + "/case" + k.project;
    const QString dataFile = folder + "/case" + k.data;
    int exit = -1;
    // With --noout xmllint prints nothing, and its exit code alone tells whether the file parses.
    Tool("xmllint", {"--noout", projectFile}, &exit);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "no files left beside the pair";

    // The arrays decode with base64 to the values.
    const QByteArray mode = Tool("xmllint", {"--xpath", "string(/Varnolith/Mode)", projectFile});
    const QByteArray modeBytes = Tool("base64", {"-d"}, &exit, mode);
    ASSERT_EQ(modeBytes.size(), 4);
    // The mode is stored as four bytes with the lowest first, so for these small numbers the first
    // byte is the kind itself.
    EXPECT_EQ(modeBytes.at(0), k.kind);
    const QByteArray selected = Tool("xmllint", {"--xpath", "string(//SelectedVisualObjects)", projectFile});
    const QByteArray ids = Tool("base64", {"-d"}, &exit, selected);
    ASSERT_EQ(ids.size(), 8);
    std::int32_t decoded[2];
    // Two ids of four bytes each. Copying them avoids reading integers through a char pointer that
    // may not be aligned for them.
    std::memcpy(decoded, ids.constData(), 8);
    EXPECT_EQ(decoded[0], 2);
    EXPECT_EQ(decoded[1], 1);

    // Two meshes with their empty restore meshes, the volume label's surface (not extracted yet:
    // empty), the volume's and the mask's image records (one double per voxel), back to back, and
    // the tool's three raw records of two voxels.
    const auto mesh = [](vtkPolyData* m) { return 16 + 12 * m->GetNumberOfPoints() + 32 * m->GetNumberOfPolys(); };
    // In numbers: the meshes take 16 + 12 x 122 + 32 x 240 = 9160 and 16 + 12 x 26 + 32 x 48 =
    // 1864 bytes, the three empty ones 48, the two images 2 x 172 = 344 and the tool's records 32,
    // together 11448.
    const qint64 expected = mesh(Sphere(12)) + 16 + mesh(Sphere(6)) + 16 + 16 + (76 + 12 * 8) + (76 + 12 * 8) +
                            (8 + 2) + (8 + 4) + (8 + 2);
    EXPECT_EQ(QFileInfo(dataFile).size(), expected);

    CADRuntimeFixture reloaded;
    // The mode must be set before the load, since it selects the files to open.
    reloaded.document->SetMode(k.kind);
    // Data of a tool the project does not mention stays; the project's replaces tool 7's.
    reloaded.mode->SetToolData(5, std::make_unique<xBoneSegmentationWidgetData>());
    reloaded.mode->SetToolData(7, std::make_unique<xBoneSegmentationWidgetData>());
    ASSERT_TRUE(reloaded.document->LoadProject(folder, "case"));
    xDocument& document = *reloaded.document;
    ASSERT_EQ(document.GetObjects().size(), 3u);
    auto* upper = dynamic_cast<xMeshLabel*>(document.GetObjects()[0].get());
    auto* crown = dynamic_cast<xMeshLabel*>(document.GetObjects()[1].get());
    auto* volume = dynamic_cast<xVolumeLabel*>(document.GetObjects()[2].get());
    // Stops the test here if an object is missing its type, as the lines below use all three
    // pointers unchecked. The document owns the objects.
    ASSERT_TRUE(upper && crown && volume);
    EXPECT_EQ(upper->GetName(), QString("Upper jaw"));
    EXPECT_EQ(crown->GetName(), QString::fromUtf8("Krone 11 \xc3\xa4"));
    EXPECT_EQ(upper->GetId(), 1);
    EXPECT_EQ(crown->GetKind(), 13);
    EXPECT_EQ(volume->GetId(), 3);
    EXPECT_EQ(upper->GetMesh()->GetNumberOfPolys(), Sphere(12)->GetNumberOfPolys());
    EXPECT_EQ(crown->GetMesh()->GetNumberOfPoints(), Sphere(6)->GetNumberOfPoints());
    EXPECT_FALSE(volume->IsVisible());
    EXPECT_TRUE(volume->GetFlipIntensities());
    // The comparison is exact, so the colour's float must survive the trip through the file
    // without any rounding.
    EXPECT_EQ(volume->GetColor()[1], 0.2f);
    ASSERT_EQ(volume->GetVoxelCount(), 12);
    EXPECT_EQ(volume->GetVolumeValues()[11], 2.75);
    EXPECT_EQ(volume->GetMaskValues()[5], 1.0);
    double readOrigin[3];
    volume->GetOrigin(readOrigin);
    EXPECT_EQ(readOrigin[2], 3.0);
    // The files hold ids, but the selection holds pointers, so the load has to turn 2 and 1 into
    // the newly made objects and keep their order.
    EXPECT_EQ(document.GetSelection(), (xDocument::ObjectSelection{crown, upper}));
    // A fresh document would hand out 1 first. After the load the next id lies beyond the highest
    // one read, so a new object can not share an id with a loaded one.
    EXPECT_EQ(document.NextObjectId(), 4);

    ASSERT_EQ(document.GetReconstructions().size(), 2u);
    EXPECT_NE(dynamic_cast<xCrownBridgeReconstruction*>(document.GetReconstructions()[0].get()), nullptr);
    EXPECT_EQ(document.GetReconstructions()[0]->GetKind(), 4);
    EXPECT_EQ(document.GetReconstructions()[1]->GetKind(), 14);
    EXPECT_EQ(document.GetReconstructionSelection(),
              (xDocument::ReconstructionSelection{document.GetReconstructions()[1].get()}));
    // Both questions are asked before TakeToolData, which takes the data out of the mode.
    ASSERT_TRUE(reloaded.mode->HasToolData(7));
    EXPECT_TRUE(reloaded.mode->HasToolData(5));
    const xInputMode::ToolDataMap toolData = reloaded.mode->TakeToolData();
    // A cast to a reference throws if the type is wrong, so this line checks the class the maker
    // produced as well as the value.
    EXPECT_EQ(dynamic_cast<const xBoneSegmentationWidgetData&>(*toolData.at(7)).segmentationQuality, 3.f);
  }
}

// Saves the filled document as "case" of kind 3 in `folder`.
void SavePair(const QString& folder) {
  // The runtime ends with this function, so callers are left with the files alone and can start a
  // runtime of their own.
  CADRuntimeFixture runtime;
  runtime.document->SetMode(3);
  Fill(runtime);
  ASSERT_TRUE(runtime.document->SaveProject(folder, "case"));
}

TEST(CADProjectFiles, ABrokenProjectFailsTheLoadAndLeavesTheDocument) {
  vltest::App();
  RegisterRecords();
  QTemporaryDir temp;
  const QString folder = temp.path();
  SavePair(folder);
  const QString project = folder + "/case.vnpr", data = folder + "/case.vnbd";
  // The intact bytes stay in memory, because each case below damages the files and the next one
  // needs them whole again.
  const QByteArray xml = vltest::ReadFileBytes(project), records = vltest::ReadFileBytes(data);

  // An offset ten bytes beyond the end of the data file, encoded as the project stores it: the
  // eight raw bytes of the integer in base64.
  const std::int64_t past = records.size() + 10;
  const QString pastOffset = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&past), 8).toBase64());
  QByteArray withPastOffset = xml;
  // Finds the first mesh element and swaps its start tag and content for the same tag with the bad
  // offset. The closing tag is outside the replaced length and stays, so the XML is still
  // well-formed and only the offset is wrong.
  const int mesh = withPastOffset.indexOf("<Mesh Size=\"1\">");
  withPastOffset.replace(mesh, withPastOffset.indexOf("</Mesh>", mesh) - mesh,
                         ("<Mesh Size=\"1\">" + pastOffset).toLatin1());
  // Each damage runs on a freshly restored pair. For the cut data file, 11448 - 32 - 9 leaves
  // 11407 bytes, nine short of the end of the mask's image record at 11416.
  const struct {
    const char* name;
    std::function<void()> damage;
    int mode;
  } cases[] = {
      {"missing project file", [&] { QFile::remove(project); }, 3},
      {"broken XML", [&] { ASSERT_TRUE(vltest::WriteFileBytes(project, xml.left(xml.size() / 2))); }, 3},
      {"missing data file", [&] { QFile::remove(data); }, 3},
      {"negative Size", [&] { ASSERT_TRUE(vltest::WriteFileBytes(project, QByteArray(xml).replace("SelectedVisualObjects Size=\"2\"", "SelectedVisualObjects Size=\"-5\""))); }, 3},
      {"huge Size", [&] { ASSERT_TRUE(vltest::WriteFileBytes(project, QByteArray(xml).replace("SelectedVisualObjects Size=\"2\"", "SelectedVisualObjects Size=\"2000000000\""))); }, 3},
      {"offset past the end", [&] { ASSERT_TRUE(vltest::WriteFileBytes(project, withPastOffset)); }, 3},
      // Into the volume's records: the bone tool's three raw records at the end (32 bytes) are only
      // dropped when cut short.
      {"cut data file", [&] { ASSERT_TRUE(vltest::WriteFileBytes(data, records.left(records.size() - 32 - 9))); }, 3},
      {"a mode without a pair (\".error\")", [] {}, 1},
      // Tool 7's data is read before the refused element.
      {"unknown tool data", [&] { ASSERT_TRUE(vltest::WriteFileBytes(project, QByteArray(xml).replace("</InputMode>", "<Unknown Tool=\"3\"/></InputMode>"))); }, 3},
      {"a broken record after the tool data",
       [&] { ASSERT_TRUE(vltest::WriteFileBytes(project, QByteArray(xml).replace("</InputMode>", "</InputMode><SelectedVisualObjects Size=\"-5\"/>"))); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(vltest::WriteFileBytes(project, xml));
    ASSERT_TRUE(vltest::WriteFileBytes(data, records));
    c.damage();
    // Read after the damage, so the comparison at the end shows that the failed load left the
    // files just as it found them.
    const QByteArray projectBefore = vltest::ReadFileBytes(project), dataBefore = vltest::ReadFileBytes(data);

    CADRuntimeFixture runtime;
    runtime.document->SetMode(c.mode);
    // Id 42 and the quality 9 below occur nowhere in the project, so anything that leaks in from
    // the files can be told from what was there before.
    auto kept = std::make_shared<xMeshLabel>("Kept", 10, 42, Sphere(6), true);
    runtime.document->GetObjects().push_back(kept);
    runtime.document->GetSelection() = {kept.get()};
    auto keptData = std::make_unique<xBoneSegmentationWidgetData>();
    keptData->segmentationQuality = 9;
    runtime.mode->SetToolData(7, std::move(keptData));
    // Some cases fail only after earlier records have been read without error. Whatever was read
    // by then must not show in the document, its selection or the tool data.
    EXPECT_FALSE(runtime.document->LoadProject(folder, "case"));
    // The tool data as it was, not the project's (quality 3) nor a mix.
    const xInputMode::ToolDataMap toolData = runtime.mode->TakeToolData();
    ASSERT_EQ(toolData.size(), 1u);
    ASSERT_EQ(toolData.count(7), 1u);
    EXPECT_EQ(dynamic_cast<const xBoneSegmentationWidgetData&>(*toolData.at(7)).segmentationQuality, 9.f);
    ASSERT_EQ(runtime.document->GetObjects().size(), 1u);
    // Compares the shared pointers: it must be the same object, not an equal copy, or the
    // selection's raw pointer would no longer fit.
    EXPECT_EQ(runtime.document->GetObjects()[0], kept);
    EXPECT_EQ(runtime.document->GetSelection(), xDocument::ObjectSelection{kept.get()});
    EXPECT_TRUE(runtime.document->GetReconstructions().empty());
    EXPECT_EQ(runtime.document->GetMode(), c.mode);
    EXPECT_EQ(vltest::ReadFileBytes(project), projectBefore);
    EXPECT_EQ(vltest::ReadFileBytes(data), dataBefore);
  }
}

// A load replaces the document whole: the history and the tool of the one before go (they refer to
// its objects, which the load frees), and undo afterwards cannot take the project's objects out.
TEST(CADProjectFiles, ALoadDropsTheHistoryAndToolOfTheDocumentBefore) {
  vltest::App();
  RegisterRecords();
  QTemporaryDir temp;
  SavePair(temp.path());

  CADRuntimeFixture runtime;
  runtime.document->SetMode(3);
  runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  // The document owns the contact object; this plain pointer is only for the checks and is valid
  // until the contact is replaced at the end.
  auto* contact = static_cast<xComputeContact*>(runtime.document->GetComputeContact());
  std::weak_ptr<xVisualObject> before;
  {
    auto old = std::make_shared<xMeshLabel>("Before", 10, runtime.document->NextObjectId(), Sphere(6), true);
    auto antagonist = std::make_shared<xMeshLabel>("Antagonist", 10, runtime.document->NextObjectId(), Sphere(6), true);
    // A weak pointer does not keep the object alive. Once the block's own references are gone, it
    // expires only when the object list and the undo history have let go too.
    before = old;
    runtime.document->AddObject(old, true);
    runtime.document->AddObject(antagonist, false);
    auto pairs = std::make_shared<xContactPairs>();
    // The pair set is given plain pointers, so it would name freed objects if it were still the
    // contact's source after the load.
    pairs->AddPair(old.get(), antagonist.get());
    contact->SetContactSource(pairs, false);
  }
  ASSERT_TRUE(runtime.undo->CanUndo());
  runtime.mode->SetTool(5);
  // Makes sure that a tool really is running, so the 0 after the load means that the load ended
  // it.
  ASSERT_EQ(runtime.mode->GetToolId(), 5);

  ASSERT_TRUE(runtime.document->LoadProject(temp.path(), "case"));
  EXPECT_TRUE(before.expired()) << "the old object is freed";
  EXPECT_EQ(contact->GetContactSource(), nullptr) << "with the pair set that named it";
  EXPECT_FALSE(contact->IsBlocked());
  EXPECT_EQ(runtime.undo->GetGroupCount(), 0);
  EXPECT_FALSE(runtime.undo->Undo());
  EXPECT_EQ(runtime.mode->GetToolId(), 0);
  EXPECT_EQ(runtime.document->GetObjects().size(), 3u);
  // Releases the contact object, so `contact` must not be used after this line.
  runtime.document->SetComputeContact(nullptr);
}

// A scene object whose writing fails half-way.
class xThrowingObject : public xVisualObject {
 public:
  xThrowingObject() : xVisualObject("Broken", 10, 99) {}
  QDomElement WriteData(QDomDocument&, QDomElement&, xSaveProject*) override {
    // SaveProject has to catch this and return false: the test expects a failed save, not an
    // exception.
    throw std::runtime_error("out of memory");
  }
  bool ReadData(const QDomElement&, xLoadProject*) override { return true; }
};

TEST(CADProjectFiles, ASaveThatCanNotBeWrittenWholeKeepsTheOldPair) {
  vltest::App();
  RegisterRecords();
  QTemporaryDir temp;
  const QString folder = temp.path();
  SavePair(folder);
  const QString project = folder + "/case.vnpr", data = folder + "/case.vnbd";
  const QByteArray xml = vltest::ReadFileBytes(project), records = vltest::ReadFileBytes(data);

  // A regular file can not have folders below it, so a path through it can never be made. It also
  // accounts for the third file in the counts below.
  ASSERT_TRUE(vltest::WriteFileBytes(temp.filePath("plain file"), "x"));
  const struct {
    const char* name;
    QString folder;
    std::function<void(CADRuntimeFixture&)> prepare;
  } cases[] = {
      {"a folder that can not be made", temp.filePath("plain file/projects"), [](CADRuntimeFixture&) {}},
      {"a project file that can not be written", folder,
       [&](CADRuntimeFixture&) { QDir(folder).mkdir("case.vnpr.saving"); }},
      {"a data file that can not be written", folder,
       [&](CADRuntimeFixture&) { QDir(folder).mkdir("case.vnbd.saving"); }},
      {"a record that throws", folder,
       [](CADRuntimeFixture& runtime) {
         // It joins the list after the mesh "New", so the save meets a good record before the one
         // that throws.
         runtime.document->GetObjects().push_back(std::make_shared<xThrowingObject>());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CADRuntimeFixture runtime;
    runtime.document->SetMode(3);
    // This mesh is much larger than those of the old pair, so even a partial overwrite would
    // change the bytes compared below.
    runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>("New", 10, 1, Sphere(30), true));
    c.prepare(runtime);
    EXPECT_FALSE(runtime.document->SaveProject(c.folder, "case"));
    EXPECT_EQ(vltest::ReadFileBytes(project), xml);
    EXPECT_EQ(vltest::ReadFileBytes(data), records);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("plain file/projects")));
    // Clears the blocking directories for the next case. Where a case made none, rmdir just
    // returns false, which is ignored.
    QDir(folder).rmdir("case.vnpr.saving");
    QDir(folder).rmdir("case.vnbd.saving");
    // QDir::Files does not count directories, so only a file left behind by the failed save could
    // raise the number.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3) << "the pair and the plain file only";
  }

  // A save that succeeds replaces the pair whole.
  CADRuntimeFixture runtime;
  // The successful save uses the folder in which the four saves above failed, so it also shows
  // that nothing they left stands in its way.
  runtime.document->SetMode(3);
  runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>("New", 10, 1, Sphere(30), true));
  ASSERT_TRUE(runtime.document->SaveProject(folder, "case"));
  // With 842 points and 1680 triangles this is 16 + 10104 + 53760 + 16 = 63896 bytes. The exact
  // size rules out any remainder of the old records.
  EXPECT_EQ(QFileInfo(data).size(), 16 + 12 * Sphere(30)->GetNumberOfPoints() + 32 * Sphere(30)->GetNumberOfPolys() + 16)
      << "the mesh and its empty restore mesh";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

}  // namespace
