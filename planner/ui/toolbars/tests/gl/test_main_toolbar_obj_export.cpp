// The OBJ choice of the export question writes the whole visible scene of the planner's 3D view:
// name.obj with its name.mtl beside it, read back by VTK's OBJ reader and by assimp, holding the
// shown objects where the view shows them (the implant and the scan, not a hidden object); a
// target that cannot be written, or a scene without objects, is reported.

#include "../../../layout/tests/LayoutSwitchHost.h"

#include "ExportFileChooser.h"
#include "GlobalSettings.h"
#include "SaveStlFile.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TRenderWindow.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

namespace {

// Answers the file question with the path and the OBJ filter.
class ObjChoice {
 public:
  explicit ObjChoice(QString path, QString filter = QStringLiteral("OBJ(*.obj)")) {
    previous = SetExportFileChooser([path, filter](QWidget*, const QString&, const QString&, const QString&) {
      return ExportFileChoice{path, filter};
    });
  }
  ~ObjChoice() { SetExportFileChooser(previous); }
  ObjChoice(const ObjChoice&) = delete;
  ObjChoice& operator=(const ObjChoice&) = delete;

 private:
  ExportFileChooserFn previous;
};

bool Inside(const double inner[6], const double outer[6], double slack) {
  for (int i = 0; i < 3; ++i)
    if (inner[2 * i] < outer[2 * i] - slack || inner[2 * i + 1] > outer[2 * i + 1] + slack) return false;
  return true;
}

class ToolbarObjExport : public vltest::LayoutSwitchTest {
 protected:
  void SetUp() override {
    vltest::LayoutSwitchTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(frmmainform->GetRenderWindow(), nullptr);
  }
  void TearDown() override {
    WriteSettingString("Implant", "ObjectsSavePath", QString());
    WriteSettingString(QString(), "Export_STL_Folder", QString());
    vltest::LayoutSwitchTest::TearDown();
  }

  // A scan-like object from a cylinder file, shown at (x, 20, 20).
  TImplant* Scan(const QString& name, double x) {
    vtkNew<vtkCylinderSource> cylinder;
    cylinder->SetRadius(3.0);
    cylinder->SetHeight(4.0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cylinder->GetOutputPort());
    triangles->Update();
    const QString file = folder.filePath(name + ".stl");
    if (!SaveStlFile(file, triangles->GetOutput())) return nullptr;
    TImplant* object = items->CreateImplant(1, false);
    object->SetSTLFileName(file);
    const double at[3] = {x, 20, 20};
    object->SetImplantOrientation(at, nullptr, nullptr, -1.0, 1);
    object->SetName(name);
    object->SetVisible(1);
    return object;
  }

  vtkSmartPointer<vtkPolyData> ReadObj(const QString& path) {
    vtkNew<vtkOBJReader> reader;
    reader->SetFileName(QFile::encodeName(path).constData());
    reader->Update();
    return reader->GetOutput();
  }

  vltest::MessageRecorder boxes;
  QTemporaryDir folder;
  TItem3DCollection* items = nullptr;
};

TEST_F(ToolbarObjExport, TheSceneGoesToNameObjAndNameMtlWithTheShownObjectsWhereTheyStand) {
  const double at[3] = {15, 20, 12};
  TImplant* implant = items->AddImplantAtPoint(at, nullptr);
  ASSERT_NE(implant, nullptr);
  TImplant* scan = Scan("Upper", 40);
  ASSERT_NE(scan, nullptr);
  frmmainform->GetRenderWindow()->Render();

  // The chosen name's extension in any case is the prefix's end: no "scene.OBJ.obj".
  {
    ObjChoice choice(folder.filePath("scene.OBJ"));
    frmmainform->mainToolbar->ExportToSTLFiles();
  }
  const QString obj = folder.filePath("scene.obj");
  EXPECT_TRUE(QFileInfo::exists(obj));
  EXPECT_TRUE(QFileInfo::exists(folder.filePath("scene.mtl")));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("scene.OBJ.obj")));
  // The export says what it wrote, and nothing else.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Export");
  EXPECT_TRUE(boxes.Messages()[0].text.contains("scene.obj")) << boxes.Messages()[0].text.toStdString();
  EXPECT_TRUE(boxes.Messages()[0].text.contains("scene.mtl")) << boxes.Messages()[0].text.toStdString();

  // Read back: the scene's points are in world coordinates, so the implant body's and the scan's
  // shown bounds lie within the file's.
  vtkSmartPointer<vtkPolyData> scene = ReadObj(obj);
  ASSERT_GT(scene->GetNumberOfPolys(), 0);
  double file[6], body[6], shown[6];
  scene->GetBounds(file);
  implant->GetImplantMesh()->GetActor()->GetBounds(body);
  scan->GetImplantMesh()->GetActor()->GetBounds(shown);
  EXPECT_TRUE(Inside(body, file, 1e-3));
  EXPECT_TRUE(Inside(shown, file, 1e-3));

  // Hidden, the scan is left out: the same scene less its faces.
  scan->SetVisible(0);
  frmmainform->GetRenderWindow()->Render();
  {
    ObjChoice choice(folder.filePath("without.obj"));
    frmmainform->mainToolbar->ExportToSTLFiles();
  }
  vtkSmartPointer<vtkPolyData> without = ReadObj(folder.filePath("without.obj"));
  EXPECT_GT(without->GetNumberOfPolys(), 0);
  EXPECT_LT(without->GetNumberOfPolys(), scene->GetNumberOfPolys());

  if (QStandardPaths::findExecutable("assimp").isEmpty()) GTEST_SKIP() << "assimp is not installed";
  QProcess assimp;
  assimp.start("assimp", {"info", obj});
  ASSERT_TRUE(assimp.waitForFinished(60000));
  EXPECT_EQ(assimp.exitCode(), 0);
  const QString info = QString::fromLocal8Bit(assimp.readAllStandardOutput());
  const QRegularExpressionMatch meshes = QRegularExpression(R"(Meshes:\s+(\d+))").match(info);
  ASSERT_TRUE(meshes.hasMatch()) << info.toStdString();
  EXPECT_GE(meshes.captured(1).toInt(), 2) << info.toStdString();
  const QRegularExpressionMatch materials = QRegularExpression(R"(Materials:\s+(\d+))").match(info);
  ASSERT_TRUE(materials.hasMatch()) << info.toStdString();
  EXPECT_GE(materials.captured(1).toInt(), 2) << "the materials come from scene.mtl";
}

// A scene with no object in it (the volume is no mesh) is said to have nothing to export, in OBJ
// and in STL, and no file is written.  Targets no one can write, whatever the rights: a folder standing where the
// scene file goes (it stays), and a name under a plain file; each is reported with the file's name.
TEST_F(ToolbarObjExport, AnEmptySceneOrAnUnwritableTargetIsReported) {
  frmmainform->GetRenderWindow()->Render();
  for (const char* filter : {"OBJ(*.obj)", "STL(*.stl)", "ASCII STL(*.stl)"}) {
    SCOPED_TRACE(filter);
    boxes.Clear();
    {
      ObjChoice choice(folder.filePath("empty.obj"), QString::fromLatin1(filter));
      frmmainform->mainToolbar->ExportToSTLFiles();
    }
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "There is no visible object to export.");
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
  }

  const double at[3] = {15, 20, 12};
  ASSERT_NE(items->AddImplantAtPoint(at, nullptr), nullptr);
  frmmainform->GetRenderWindow()->Render();
  ASSERT_TRUE(QDir().mkpath(folder.filePath("taken.obj")));
  {
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  for (const QString& target : {folder.filePath("taken.obj"), folder.filePath("plain/scene.obj")}) {
    SCOPED_TRACE(target.toStdString());
    boxes.Clear();
    {
      ObjChoice choice(target);
      frmmainform->mainToolbar->ExportToSTLFiles();
    }
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].title, "Warning");
    EXPECT_EQ(boxes.Messages()[0].text, "Can not save file:" + target);
  }
  EXPECT_TRUE(QFileInfo(folder.filePath("taken.obj")).isDir());
}

}  // namespace
