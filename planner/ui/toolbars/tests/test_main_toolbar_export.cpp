// The export commands of the main toolbar in a planner window: the menu entries reach the
// writers through the file question, the start folder and the settings an export leaves, a
// cancelled question writes nothing, the guide export numbers its files at the real extension and
// puts the implant parts back, and the implants text is a slot of its own.

#include "../../layout/tests/LayoutSwitchHost.h"

#include "ExportFileChooser.h"
#include "GlobalSettings.h"
#include "SaveStlFile.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TModalRunner.h"
#include "TObjectType.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkTriangleFilter.h>

namespace {

// One call of the file question, with its fields in the order the chooser receives them, as the
// brace initialisation in Chooser relies on.
struct Question {
  QString title;
  QString proposal;
  QString filters;
};

// Answers the file question with the path and filter given, noting what was asked.
class Chooser {
 public:
  // Installs the replacement and keeps the chooser it displaced. An empty path plays the user's
  // Cancel. The path and filter are captured by value, but the lambda also holds this, so the
  // object must stay alive and in place while installed.
  Chooser(QString path, QString filter) {
    previous = SetExportFileChooser([this, path, filter](QWidget*, const QString& title, const QString& proposal,
                                                         const QString& filters) {
      asked.push_back({title, proposal, filters});
      return ExportFileChoice{path, filter};
    });
  }
  // Choosers may be nested: locals are destroyed in reverse order, so each one puts back exactly
  // what it found.
  ~Chooser() { SetExportFileChooser(previous); }
  // A copy would put the previous chooser back a second time, while the installed lambda would
  // still point at the original.
  Chooser(const Chooser&) = delete;
  Chooser& operator=(const Chooser&) = delete;
  std::vector<Question> asked;

 private:
  ExportFileChooserFn previous;
};

// A file that cannot be opened reads as empty text, so the content checks fail instead of the
// helper.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
bool IsAsciiStl(const QString& path) { return ReadText(path).startsWith("solid"); }

// Matches the whole text and returns null when there is no such entry, so callers assert the
// result before triggering it.
QAction* Entry(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text) return action;
  return nullptr;
}

// Gives each test a planner window, a temporary folder and one small mesh in it. The recorder is a
// member and so already listens during SetUp, which is why tests that count messages clear it
// first.
class ToolbarExport : public vltest::LayoutSwitchTest {
 protected:
  void SetUp() override {
    // The base creates the window, so frmmainform can be used only after this call.
    vltest::LayoutSwitchTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    bar = frmmainform->mainToolbar;
    items = frmmainform->GetItem3DCollection();
    vtkNew<vtkCylinderSource> cylinder;
    cylinder->SetRadius(3.0);
    cylinder->SetHeight(4.0);
    // The cylinder source yields four-sided faces and polygon caps, whereas STL stores triangles.
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cylinder->GetOutputPort());
    triangles->Update();
    // The mesh lies in the same folder the exports go to, so checks on that folder have to allow
    // for it.
    meshFile = folder.filePath("shell.stl");
    ASSERT_TRUE(SaveStlFile(meshFile, triangles->GetOutput()));
    // Starts without a command-line folder, which would otherwise decide the proposed path.
    WriteSettingString("MainSettings", "VL_FOLDER", QString());
  }
  void TearDown() override {
    // Settings persist beyond the window, so the folders an export noted are blanked to keep them
    // from becoming the next test's starting folder.
    for (const char* key : {"Export_STL_Folder", "Export_Guide"}) WriteSettingString(QString(), key, QString());
    WriteSettingString("Implant", "ObjectsSavePath", QString());
    vltest::LayoutSwitchTest::TearDown();
  }

  // Only x varies, so callers keep their implants apart by passing different values. The result is
  // null if no implant could be added.
  TImplant* Implant(const QString& name, double x) {
    const double at[3] = {x, 20, 12};
    TImplant* implant = items->AddImplantAtPoint(at, nullptr);
    if (implant) implant->SetName(name);
    return implant;
  }
  // Makes an object from the shared mesh file rather than an implant placed at a point. It is made
  // visible because the export takes the shown objects, and its name ends up in the part file's
  // name.
  TImplant* Shell(const QString& name) {
    TImplant* object = items->CreateImplant(1, false);
    object->SetSTLFileName(meshFile);
    const double at[3] = {20, 20, 20};
    object->SetImplantOrientation(at, nullptr, nullptr, -1.0, 1);
    object->SetName(name);
    object->SetVisible(1);
    return object;
  }
  // Sorted by name, so the joined lists can be compared with a fixed string.
  QStringList Files(const QString& pattern) const {
    return QDir(folder.path()).entryList({pattern}, QDir::Files, QDir::Name);
  }

  vltest::MessageRecorder boxes;
  QTemporaryDir folder;
  QString meshFile;
  TMainToolbar* bar = nullptr;
  TItem3DCollection* items = nullptr;
};

TEST_F(ToolbarExport, EachObjectEntryWritesEveryShownObjectAndNotesTheFolders) {
  ASSERT_NE(Implant("36", 15), nullptr);
  Shell("Upper");
  QAction* entry = Entry(bar->SaveMenu(), "Export each object to its STL File");
  ASSERT_NE(entry, nullptr);

  // A cancelled question writes nothing and changes no setting.
  {
    // The inner scope removes the cancelling chooser before the next one is installed.
    Chooser cancel{QString(), QString()};
    entry->trigger();
    ASSERT_EQ(cancel.asked.size(), 1u);
    EXPECT_EQ(cancel.asked[0].title, "Export 3D Object File");
    EXPECT_EQ(cancel.asked[0].filters, "STL(*.stl);;ASCII STL(*.stl);;OBJ(*.obj)");
  }
  EXPECT_TRUE(Files("*").filter(".stl").size() == 1) << "only the shell's own mesh file";
  EXPECT_TRUE(ReadSettingString(QString(), "Export_STL_Folder", QString()).isEmpty());

  // The command-line folder proposes the file; the chosen name is cut at its real extension.
  WriteSettingString("MainSettings", "VL_FOLDER", folder.path());
  // Points somewhere else on purpose: the proposal below must still start in the command-line
  // folder, which takes precedence.
  WriteSettingString("Implant", "ObjectsSavePath", "/elsewhere");
  // The upper-case extension must be recognised too: "model.STL" is cut to "model", giving
  // "model_Upper.stl" and not "model.STL_Upper.stl".
  const QString chosen = folder.filePath("model.STL");
  Chooser answer(chosen, "ASCII STL(*.stl)");
  entry->trigger();
  ASSERT_EQ(answer.asked.size(), 1u);
  EXPECT_TRUE(answer.asked[0].proposal.startsWith(folder.path() + "/"));
  // An implant's file carries "_implant" after its name, and the shell's does not.
  EXPECT_EQ(Files("model_*").join(' ').toStdString(), "model_36_implant.stl model_Upper.stl");
  EXPECT_TRUE(IsAsciiStl(folder.filePath("model_Upper.stl")));
  // The two settings differ in kind: this one keeps the full path of the chosen file, the next
  // only its folder.
  EXPECT_EQ(ReadSettingString("Implant", "ObjectsSavePath", QString()), chosen);
  EXPECT_EQ(ReadSettingString(QString(), "Export_STL_Folder", QString()), folder.path());
  EXPECT_EQ(ReadSettingInt("Custom", "EXPORT_STL", 0), 1);
}

// The triangle count of a binary STL file (0 when it is not one).
quint32 StlTriangles(const QString& path) {
  QFile file(path);
  // A binary STL starts with an 80-byte header and a 4-byte triangle count, so anything shorter
  // than 84 bytes cannot hold one.
  if (!file.open(QIODevice::ReadOnly) || file.size() < 84) return 0;
  file.seek(80);
  const QByteArray count = file.read(4);
  // The count is stored lowest byte first: bytes 44, 1, 0, 0 give 44 + 1 * 256 = 300. The casts to
  // uchar matter, because a byte of 128 or more could be negative as a char and would spoil the
  // higher bits.
  return quint32(uchar(count[0])) | quint32(uchar(count[1])) << 8 | quint32(uchar(count[2])) << 16 |
         quint32(uchar(count[3])) << 24;
}

// "Export to STL File" writes the file the user named (with the shown objects together) beside the
// part files, says what it wrote, and starts in the folder of the last export.
TEST_F(ToolbarExport, TheSingleFileEntryWritesTheNamedFileAndSaysWhatItWrote) {
  ASSERT_NE(Implant("1", 15), nullptr);
  ASSERT_NE(Implant("2", 25), nullptr);
  ASSERT_TRUE(QDir().mkpath(folder.filePath("last")));
  // The setting names a file, and the proposal has to take its folder, "last".
  WriteSettingString("Implant", "ObjectsSavePath", folder.filePath("last/earlier.stl"));
  const QString chosen = folder.filePath("case.stl");
  Chooser answer(chosen, "STL(*.stl)");
  QAction* entry = Entry(bar->SaveMenu(), "Export to STL File");
  ASSERT_NE(entry, nullptr);
  boxes.Clear();
  entry->trigger();
  ASSERT_EQ(answer.asked.size(), 1u);
  EXPECT_TRUE(answer.asked[0].proposal.startsWith(folder.filePath("last") + "/")) << answer.asked[0].proposal.toStdString();
  ASSERT_TRUE(QFile::exists(chosen)) << Files("*").join(' ').toStdString();
  const quint32 each = StlTriangles(folder.filePath("case_1_implant.stl"));
  // Guards the sum below, which would hold trivially if all files read as 0.
  ASSERT_GT(each, 0u);
  // The named file must contain both implants: its triangle count is the sum of the two part
  // files' counts.
  EXPECT_EQ(StlTriangles(chosen), each + StlTriangles(folder.filePath("case_2_implant.stl")));
  ASSERT_EQ(boxes.Messages().size(), 1u);
  const QString told = boxes.Messages()[0].text;
  EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder.path()))) << told.toStdString();
  // The pattern matches the named file as well as the parts, so the message must mention all of
  // them.
  for (const QString& name : Files("case*")) EXPECT_TRUE(told.contains(name)) << name.toStdString();
}

TEST_F(ToolbarExport, MillingGuidesAreNumberedAndThePartsComeBack) {
  TImplant* implant = Implant("36", 15);
  ASSERT_NE(implant, nullptr);
  Shell("Surgical Guide");
  Shell("Tray");
  Shell("Surgical Guide (finished)");
  // The export changes these parts while it works, so their state is noted now and compared at the
  // end.
  const bool sleevesBefore = items->HasSleeves();
  const bool guidesBefore = items->HasGuideParts();
  // The export opens a modal dialog that would block the test; this answers it by pressing the
  // milling button and passing on the dialog's result.
  vltest::DialogAnswer milling([](QDialog& dialog) {
    dialog.findChild<QAbstractButton*>("exportForMillingBtn")->click();
    return dialog.result();
  });
  Chooser answer(folder.filePath("g.guide"), "OBJ(*.obj)");  // no ".obj": the number goes at the end
  QAction* entry = Entry(bar->SaveMenu(), "Export Manufacturing Tools as Groups");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  ASSERT_EQ(answer.asked.size(), 1u);
  EXPECT_EQ(answer.asked[0].title, "Export Guide to OBJ File");
  // Three shells lead to two files. ".guide" is kept as part of the name, so "g.guide" becomes
  // "g.guide1.obj" and "g.guide2.obj".
  EXPECT_EQ(Files("g*").join(' ').toStdString(), "g.guide1.obj g.guide2.obj");
  const QString first = ReadText(folder.filePath("g.guide1.obj"));
  // The file must hold both the cutting cylinder's description and real geometry, as OBJ vertex
  // lines begin with "v ".
  EXPECT_TRUE(first.contains("CylinderCutting_1 = Cylinder(center=Vec3("));
  EXPECT_TRUE(first.contains("\nv "));
  EXPECT_EQ(ReadSettingString(QString(), "Export_Guide", QString()), folder.path());
  EXPECT_EQ(items->HasSleeves(), sleevesBefore);
  EXPECT_EQ(items->HasGuideParts(), guidesBefore);
}

TEST_F(ToolbarExport, ImplantsTextIsASlotOfItsOwn) {
  ASSERT_NE(Implant("36", 15), nullptr);
  const QString path = folder.filePath("list.txt");
  Chooser answer(path, "TXT(*.txt)");
  // Called directly rather than through an entry of the save menu, as the other exports are.
  bar->ExportImplantsToTXT();
  ASSERT_EQ(answer.asked.size(), 1u);
  EXPECT_EQ(answer.asked[0].title, "Export to TXT File");
  EXPECT_EQ(answer.asked[0].filters, "TXT(*.txt)");
  EXPECT_TRUE(ReadText(path).startsWith("[Patient]\n"));

  // A target that cannot be written is reported.
  Chooser unwritable(folder.filePath("no/such/list.txt"), "TXT(*.txt)");
  // Clears earlier messages so that the single one expected is the failure report. The folder
  // "no/such" is never created, which makes opening the target fail.
  boxes.Clear();
  bar->ExportImplantsToTXT();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.startsWith("The implant list could not be written"));
}

}  // namespace
