// Exporting one mesh object in the coordinate system of a reference object: a placed box written
// relative to a turned and moved reference reads back (with VTK's own readers) where the
// reference sees it, in millimetres, in every format; refused exports leave no file and say why.
//
// The volume makes one model unit 0.5 mm.

#include "Item3DCollectionTestSupport.h"

#include "TImplantVTK.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <array>

namespace {

class ExportTest : public ::testing::Test {
 protected:
  ExportTest() {
    services.collection = &collection;
    // Box x 0..10, y 0..4, z 0..2 (model units), shown moved by (100, 0, 0).
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(0, 10, 0, 4, 0, 2);
    vtkNew<vtkCleanPolyData> merge;
    merge->SetInputConnection(cube->GetOutputPort());
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(merge->GetOutputPort());
    triangles->Update();
    box = std::make_unique<TImplantVTK>(renderer);
    box->SetPolyData(triangles->GetOutput());
    box->GetActor()->SetPosition(100, 0, 0);
    // The reference: turned 90 degrees about z and moved to (100, 0, 0).
    vtkNew<vtkTransform> turn;
    turn->Translate(100, 0, 0);
    turn->RotateZ(90);
    reference->DeepCopy(turn->GetMatrix());
  }

  static std::array<double, 6> ReadBack(const QString& path, const QString& format) {
    const QByteArray name = QFile::encodeName(path);
    vtkSmartPointer<vtkPolyDataAlgorithm> reader;
    if (format == "stl") {
      auto stl = vtkSmartPointer<vtkSTLReader>::New();
      stl->SetFileName(name.constData());
      reader = stl;
    } else if (format == "obj") {
      auto obj = vtkSmartPointer<vtkOBJReader>::New();
      obj->SetFileName(name.constData());
      reader = obj;
    } else {
      auto ply = vtkSmartPointer<vtkPLYReader>::New();
      ply->SetFileName(name.constData());
      reader = ply;
    }
    reader->Update();
    std::array<double, 6> bounds{};
    vtkPolyData* read = reader->GetOutput();
    if (read->GetNumberOfPoints() == 0) return {1, -1, 1, -1, 1, -1};
    read->GetBounds(bounds.data());
    return bounds;
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;  // one model unit is 0.5 mm
  item3dtest::Services services;
  vltest::MessageRecorder recorder;
  item3dtest::Collection collection;
  QTemporaryDir folder;
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkMatrix4x4> reference;
  std::unique_ptr<TImplantVTK> box;
};

TEST_F(ExportTest, PlacedBoxReadsBackInTheReferenceSystemInMillimetres) {
  struct Case {
    const char* format;
    bool withReference;
    std::array<double, 6> expected;  // millimetres
  };
  // Seen from the reference, the box lies along -y: x' = y, y' = -(x - 100).
  const Case cases[] = {
      {"stl", true, {0, 2, -5, 0, 0, 1}},
      {"OBJ", true, {0, 2, -5, 0, 0, 1}},
      {"ply", true, {0, 2, -5, 0, 0, 1}},
      {"stl", false, {50, 55, 0, 2, 0, 1}},  // no reference: the world
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + (c.withReference ? " relative" : " world"));
    const QString format = QString(c.format).toLower();
    const QString path = folder.path() + "/box_" + QString::number(c.withReference) + "." +
                         format;
    // An older file of that name is replaced.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(collection.ExportToTempFile(box.get(), box->GetActor(),
                                            c.withReference ? reference.Get() : nullptr, path,
                                            c.format));
    EXPECT_TRUE(recorder.Messages().empty());
    const std::array<double, 6> bounds = ReadBack(path, format);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(bounds[i], c.expected[i], 1e-4) << "bound " << i;
  }
  // Nothing but the exported files is left beside them.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"box_0.stl", "box_1.obj", "box_1.ply", "box_1.stl"}));
}

TEST_F(ExportTest, RefusedExportsSayWhyAndLeaveNoFile) {
  struct Case {
    const char* name;
    QString file;
    QString format;
    bool emptyMesh;
  };
  ASSERT_TRUE(folder.isValid());
  const Case cases[] = {
      {"missing folder", folder.path() + "/no/such/folder/out.stl", "stl", false},
      {"unknown format", folder.path() + "/out.xyz", "xyz", false},
      {"empty mesh", folder.path() + "/empty.stl", "stl", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.Clear();
    TImplantVTK empty(renderer);
    TImplantVTK* mesh = c.emptyMesh ? &empty : box.get();
    EXPECT_FALSE(collection.ExportToTempFile(mesh, nullptr, reference, c.file, c.format));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(recorder.Messages()[0].text.contains(QFileInfo(c.file).fileName()));
    EXPECT_FALSE(QFileInfo::exists(c.file));
  }
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ExportTest, AsciiStlAndATexturedObjWithItsPicture) {
  const QString ascii = folder.path() + "/box.stl";
  ASSERT_TRUE(collection.ExportToTempFile(box.get(), nullptr, nullptr, ascii, "ASCII STL"));
  QFile text(ascii);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_TRUE(text.readAll().startsWith("solid"));
  const std::array<double, 6> bounds = ReadBack(ascii, "stl");
  EXPECT_NEAR(bounds[0], 50, 1e-4);
  EXPECT_NEAR(bounds[1], 55, 1e-4);

  // A picture that is not a JPEG goes beside the OBJ converted; an unreadable one is refused
  // before anything is written.
  QImage picture(32, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString texture = folder.path() + "/skin.bmp";
  ASSERT_TRUE(picture.save(texture, "BMP"));
  const QString obj = folder.path() + "/box.obj";
  ASSERT_TRUE(collection.ExportToTempFile(box.get(), nullptr, nullptr, obj, "obj", texture));
  QImageReader written(obj + ".jpg");
  EXPECT_EQ(written.format(), QByteArray("jpeg"));
  EXPECT_EQ(written.size(), QSize(32, 16));
  EXPECT_TRUE(recorder.Messages().empty());

  const QString refused = folder.path() + "/refused.obj";
  EXPECT_FALSE(collection.ExportToTempFile(box.get(), nullptr, nullptr, refused, "obj",
                                           folder.path() + "/missing.jpg"));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(recorder.Messages()[0].text.contains("missing.jpg"));
  EXPECT_FALSE(QFileInfo::exists(refused));
  EXPECT_FALSE(QFileInfo::exists(refused + ".jpg"));
}

}  // namespace
