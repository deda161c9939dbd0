// The object export's dialogue: the proposed path (fixed folder, remembered folder, base name),
// the chosen filter deciding the format, the reference question (own frame, scan frame, a pick
// in the 3D view, cancel), an unwritable target that loses nothing and an object without mesh.

#include "../../tests/Item3DCollectionTestSupport.h"
#include "ImplantTestSupport.h"

#include "TModalRunner.h"
#include "TObjectType.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSTLReader.h>

namespace {

class ExportServices : public item3dtest::Services {
 public:
  QStringList picks;
  bool RequestExportReferencePick(TImplant*, const QString& file, const QString& format) override {
    picks << file + " " + format;
    return true;
  }
};

class ObjectExport : public ::testing::Test {
 protected:
  ObjectExport() {
    services.collection = &collection;
    GlobalSettings()->remove("MainSettings/VL_FOLDER");
    implanttest::WriteCylinderSTL(folder.path() + "/scan.final.stl", 5, 10);
    scan = collection.CreateImplant(1, false);
    scan->SetSubType(_MESH_OBJECT);
    scan->SetSTLFileName(folder.path() + "/scan.final.stl");
    scan->SetImplantOrientation(nullptr, nullptr, nullptr, -1.0);
    scan->SetName("implant 36");
  }
  ~ObjectExport() override {
    TModalRunner::SetDialogRunner(previous);
    GlobalSettings()->remove("MainSettings/VL_FOLDER");
  }

  // Runs the export answering the file dialog with the file and filter (empty file: cancel) and
  // the question with the button text; records what the dialog proposed.
  void Export(const QString& file, const QString& filter, const QString& button) {
    proposed.clear();
    previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) -> int {
      if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        EXPECT_EQ(files->windowTitle(), "Export 3D Object File");
        EXPECT_EQ(files->nameFilters(),
                  QStringList({"STL(*.stl)", "ASCII STL(*.stl)", "OBJ(*.obj)"}));
        proposed = files->selectedFiles().value(0);
        if (file.isEmpty()) return QDialog::Rejected;
        files->selectFile(file);
        files->selectNameFilter(filter);
        return QDialog::Accepted;
      }
      if (auto* question = qobject_cast<QMessageBox*>(&dialog)) {
        EXPECT_EQ(question->text(), "Which object do you want to use for coordinate system?");
        for (QAbstractButton* b : question->buttons()) {
          if (b->text() == "  " + button + "  ") b->click();
        }
        return 0;
      }
      return QDialog::Rejected;
    });
    scan->ExportObject();
    TModalRunner::SetDialogRunner(previous);
    previous = nullptr;
  }

  static QByteArray Head(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;
  implanttest::OpenSettings settings;
  ExportServices services;
  vltest::MessageRecorder messages;
  item3dtest::Collection collection;
  QTemporaryDir folder;
  TImplant* scan = nullptr;
  QString proposed;
  TModalRunner::DialogRunner previous;
};

TEST_F(ObjectExport, ProposalFollowsFixedAndRememberedFolders) {
  EXPECT_EQ(scan->ProposedExportPath(), QDir::homePath() + "/Desktop/implant 36.stl");
  scan->SetName("");
  EXPECT_EQ(scan->ProposedExportPath(), QDir::homePath() + "/Desktop/scan.stl");

  const QString out = folder.path() + "/out/a.stl";
  QDir(folder.path()).mkpath("out");
  Export(out, "STL(*.stl)", "DICOM Image");
  EXPECT_EQ(scan->ProposedExportPath(), folder.path() + "/out/scan.stl");

  WriteSettingString("MainSettings", "VL_FOLDER", folder.path());
  EXPECT_EQ(scan->ProposedExportPath(), folder.path() + "/scan.stl");
  Export(folder.path() + "/out/b.stl", "STL(*.stl)", "DICOM Image");
  EXPECT_EQ(scan->ProposedExportPath(), folder.path() + "/scan.stl");
  EXPECT_EQ(proposed, folder.path() + "/scan.stl");  // what the dialog showed
}

TEST_F(ObjectExport, TheChosenFilterDecidesTheFormat) {
  struct Case {
    const char* filter;
    const char* file;
    QByteArray head;  // first bytes of the file
  };
  const Case cases[] = {
      {"STL(*.stl)", "binary.stl", QByteArray()},  // a binary header, not "solid"
      {"ASCII STL(*.stl)", "ascii.stl", "solid"},
      {"OBJ(*.obj)", "mesh.obj", QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    const QString file = folder.path() + "/" + c.file;
    Export(file, c.filter, "DICOM Image");
    ASSERT_TRUE(QFileInfo::exists(file));
    if (!c.head.isEmpty()) {
      EXPECT_EQ(Head(file), c.head);
    }
    if (QString(c.filter).startsWith("STL")) {
      EXPECT_NE(Head(file), QByteArray("solid"));
    }
    if (QString(c.filter).startsWith("OBJ")) {
      QFile text(file);
      ASSERT_TRUE(text.open(QIODevice::ReadOnly));
      const QByteArray all = text.readAll();
      EXPECT_TRUE(all.contains("\nv ")) << "vertices";
      EXPECT_TRUE(all.contains("\nf ")) << "faces";
    }
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ObjectExport, TheReferenceQuestion) {
  // The object's registration frame turned 90 degrees about z: "This Object" writes it in that
  // frame, "DICOM Image" in the scan's.
  vtkNew<vtkMatrix4x4> turn;
  turn->SetElement(0, 0, 0);
  turn->SetElement(0, 1, -1);
  turn->SetElement(1, 0, 1);
  turn->SetElement(1, 1, 0);
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(turn, inverse);
  scan->SetRegistrationMatrices(turn, inverse);
  const auto bounds = [](const QString& file) {
    vtkNew<vtkSTLReader> reader;
    const QByteArray name = QFile::encodeName(file);
    reader->SetFileName(name.constData());
    reader->Update();
    std::array<double, 6> b{};
    reader->GetOutput()->GetBounds(b.data());
    return b;
  };
  Export(folder.path() + "/scan.stl", "STL(*.stl)", "DICOM Image");
  Export(folder.path() + "/own.stl", "STL(*.stl)", "This Object");
  const auto world = bounds(folder.path() + "/scan.stl");
  const auto own = bounds(folder.path() + "/own.stl");
  // x in the own frame is y in the world, y is -x.
  EXPECT_NEAR(own[0], world[2], 1e-4);
  EXPECT_NEAR(own[1], world[3], 1e-4);
  EXPECT_NEAR(own[2], -world[1], 1e-4);
  EXPECT_NEAR(own[3], -world[0], 1e-4);

  // A pick writes nothing yet; cancel writes nothing but keeps the remembered folder.
  Export(folder.path() + "/picked.stl", "ASCII STL(*.stl)", "Select Object in 3D");
  EXPECT_EQ(services.picks, QStringList{folder.path() + "/picked.stl ascii stl"});
  EXPECT_FALSE(QFileInfo::exists(folder.path() + "/picked.stl"));
  QDir(folder.path()).mkpath("later");
  Export(folder.path() + "/later/none.stl", "STL(*.stl)", "Cancel");
  EXPECT_FALSE(QFileInfo::exists(folder.path() + "/later/none.stl"));
  EXPECT_EQ(ReadSettingString("Implant", "ObjectsSavePath", ""), folder.path() + "/later");
  // Cancelling the file dialog changes no setting.
  Export(QString(), QString(), "DICOM Image");
  EXPECT_EQ(ReadSettingString("Implant", "ObjectsSavePath", ""), folder.path() + "/later");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ObjectExport, AnUnwritableTargetOrAMissingMeshIsReportedAndLosesNothing) {
  const QString file = folder.path() + "/locked.stl";
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  Export(file, "STL(*.stl)", "DICOM Image");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains("locked.stl"));
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
  // Every item shows again as it did.
  EXPECT_EQ(scan->IsVisible(), 1);

  // An object without mesh says so and asks nothing.
  messages.Clear();
  int dialogs = 0;
  previous = TModalRunner::SetDialogRunner([&](QDialog&) { return ++dialogs, int(QDialog::Rejected); });
  TImplant* empty = collection.CreateImplant(0, false);
  empty->ExportObject();
  TModalRunner::SetDialogRunner(previous);
  previous = nullptr;
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "The object has no mesh to export.");
}

}  // namespace
