// The implant mesh object: loading into model units, orientation codes, readers by extension,
// the texture beside the file, two-region colouring, turning about its axis, centre-line points,
// clipping, baking a scaled mesh, and bad input that must leave the object as it was.

#include "ImplantMeshTestFiles.h"
#include "MeshTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QDir>
#include <QTextCodec>

#include <vtkActor.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkPolyDataMapper.h>
#include <vtkPointData.h>
#include <vtkTexture.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using implantmeshtest::Box;
using implantmeshtest::SpacingVolume;
using implantmeshtest::WriteBytes;
using implantmeshtest::WriteStl;

namespace {

// A box of 2 x 4 x 10 mm from (1, 2, -3): every axis has its own extent and the file centre is
// not the origin.
const double kLow[3] = {1, 2, -3}, kHigh[3] = {3, 6, 7};

void Bounds(TImplantVTK& object, double b[6]) { object.GetPolyData()->GetBounds(b); }

double AngleDegrees(const double a[3], const double b[3]) {
  return vtkMath::DegreesFromRadians(std::acos(std::clamp(vtkMath::Dot(a, b) / (vtkMath::Norm(a) * vtkMath::Norm(b)), -1.0, 1.0)));
}

}  // namespace

// Every orientation code turns the file mesh as its rotation says; the result is centred on its
// bounds and scaled from millimetres by the smallest spacing (0.25 mm: 10 mm give 40 units).
TEST(TImplantMeshObject, OrientationCodesCentringAndUnits) {
  QTemporaryDir dir;
  const QString path = WriteStl(Box(kLow, kHigh), dir.filePath("box.stl"));
  SpacingVolume volume(0.25);
  // The extents (x, y, z) in units after each code's rotation of the 2 x 4 x 10 mm box.
  const double expected[6][3] = {{8, 16, 40}, {8, 16, 40}, {40, 16, 8}, {40, 16, 8}, {8, 40, 16}, {8, 40, 16}};
  for (int code = 0; code < 6; ++code) {
    SCOPED_TRACE(code);
    double centre[3] = {0, 0, 0}, obb[6];
    TImplantVTK object(nullptr, path, true, 0, centre, obb, code, 1, 0, 8, "box", 0);
    double b[6];
    Bounds(object, b);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b[2 * i + 1] - b[2 * i], expected[code][i], 1e-4);
      EXPECT_NEAR(b[2 * i + 1] + b[2 * i], 0, 1e-4);  // centred
    }
    if (code == 0) {
      EXPECT_NEAR(centre[0], 2, 1e-6);
      EXPECT_NEAR(centre[1], 4, 1e-6);
      EXPECT_NEAR(centre[2], 2, 1e-6);
      // The locked implant's oriented box: the longest axis in units, the extents in mm.
      EXPECT_NEAR(vtkMath::Norm(obb), 40, 1e-3);
      EXPECT_NEAR(obb[3], 10, 1e-4);
      EXPECT_NEAR(obb[4], 4, 1e-4);
      EXPECT_NEAR(obb[5], 2, 1e-4);
    }
  }
  // Code 1 turns the mesh upside down: the file's top becomes the bottom.
  {
    const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1}, tipLow[3] = {0, 0, 1}, tipHigh[3] = {0.2, 0.2, 3};
    vtkNew<vtkAppendPolyData> parts;
    parts->AddInputData(Box(low, high));
    parts->AddInputData(Box(tipLow, tipHigh));
    parts->Update();
    const QString tipped = WriteStl(parts->GetOutput(), dir.filePath("tipped.stl"));
    for (int code : {0, 1}) {
      TImplantVTK object(nullptr, tipped, false, 0, nullptr, nullptr, code, 1, 0, 8, "t", 0);
      // The thin tip is at the top with code 0 and at the bottom with code 1: the widest slab
      // is where the box is.
      double b[6];
      Bounds(object, b);
      vtkPolyData* mesh = object.GetPolyData();
      double wideZ = 0;
      for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        double p[3];
        mesh->GetPoint(i, p);
        if (p[0] - b[0] > 0.5) wideZ += p[2];
      }
      EXPECT_EQ(wideZ < 0, code == 0) << code;
    }
  }
  // The file's millimetres kept (resetSTLScale) and the file's coordinates kept (keepPosition):
  // a mesh from z = -2 mm to 8 mm on 0.2 mm spacing stands 10 units below its origin.
  SpacingVolume fine(0.2);
  TImplantVTK kept(nullptr);
  ASSERT_TRUE(kept.LoadSTL(path, nullptr, true));
  const double low2[3] = {0, 0, -2}, high2[3] = {1, 1, 8};
  const QString part = WriteStl(Box(low2, high2), dir.filePath("part.stl"));
  ASSERT_TRUE(kept.LoadSTL(part, nullptr, true));
  EXPECT_NEAR(kept.GetBaseOffset(), 10, 1e-5);
  double b[6];
  Bounds(kept, b);
  EXPECT_NEAR(b[4], -10, 1e-4);
  EXPECT_NEAR(b[5], 40, 1e-4);
  kept.resetSTLScale = true;
  kept.PrepareSTLTransform();
  Bounds(kept, b);
  EXPECT_NEAR(b[5] - b[4], 10, 1e-5);
}

// OBJ and .objdec, whatever their case, go to the OBJ reader; other names to the STL reader.
TEST(TImplantMeshObject, ReaderFollowsTheExtension) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir dir;
  const QByteArray obj = "v 0 0 0\nv 4 0 0\nv 0 2 0\nv 0 0 6\nf 1 3 2\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";
  for (const char* name : {"PART.OBJ", "part.objdec", "part.Obj"}) {
    SCOPED_TRACE(name);
    TImplantVTK object(nullptr);
    QString error;
    ASSERT_TRUE(object.LoadSTL(WriteBytes(dir.filePath(name), obj), &error)) << error.toStdString();
    EXPECT_EQ(object.GetNumberOfCells(), 4);
    EXPECT_NEAR(object.GetLength(), 6, 1e-6);
  }
  // The same text named .stl is no STL file.
  TImplantVTK object(nullptr);
  EXPECT_FALSE(object.LoadSTL(WriteBytes(dir.filePath("part.stl"), obj), nullptr));
  EXPECT_TRUE(recorder.Messages().empty());
}

// The texture beside the file: name + ".jpg" first, then the stem + ".bmp", then the stem +
// ".jpg"; a damaged one is reported and attaches nothing.
TEST(TImplantMeshObject, TextureBesideTheFile) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir dir;
  const QString mesh = WriteStl(Box(kLow, kHigh), dir.filePath("impl.stl"));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  struct Case {
    std::vector<const char*> present;
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {{"impl.stl.jpg", "impl.bmp", "impl.jpg"}, "impl.stl.jpg"},
      {{"impl.bmp", "impl.jpg"}, "impl.bmp"},
      {{"impl.jpg"}, "impl.jpg"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    for (const char* name : {"impl.stl.jpg", "impl.bmp", "impl.jpg"}) QFile::remove(dir.filePath(name));
    for (const char* name : c.present) ASSERT_TRUE(image.save(dir.filePath(name)));
    TImplantVTK object(nullptr);
    ASSERT_TRUE(object.LoadSTL(mesh, nullptr));
    EXPECT_EQ(object.GetTextureFileName(), *c.chosen ? dir.filePath(c.chosen) : QString());
    EXPECT_EQ(object.GetActor()->GetTexture() != nullptr, *c.chosen != 0);
  }
  EXPECT_TRUE(recorder.Messages().empty());

  // A damaged image: reported, and the object shows no texture at all (none of another object).
  for (const char* name : {"impl.stl.jpg", "impl.bmp"}) QFile::remove(dir.filePath(name));
  WriteBytes(dir.filePath("impl.jpg"), QByteArray("\xff\xd8\xff\xe0 not really a jpeg", 24));
  TImplantVTK damaged(nullptr);
  EXPECT_TRUE(damaged.LoadSTL(mesh, nullptr));
  EXPECT_EQ(damaged.GetActor()->GetTexture(), nullptr);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(recorder.Messages()[0].text.startsWith("Can not load texture:" + dir.filePath("impl.jpg")))
      << recorder.Messages()[0].text.toStdString();
}

// Exactly two regions: green and blue, then the object's colour and a clearly different second
// shade; any other count shows the plain shaded mesh.
TEST(TImplantMeshObject, TwoRegionsAreColouredApart) {
  QTemporaryDir dir;
  for (int regions : {1, 2, 3}) {
    SCOPED_TRACE(regions);
    const QString path = WriteStl(implantmeshtest::SeparateBoxes(regions), dir.filePath(QString("r%1.stl").arg(regions)));
    TImplantVTK object(nullptr, path, false, 0, nullptr, nullptr, 0, 0, 1, 8, "a", 1);
    auto* lookup = vtkLookupTable::SafeDownCast(object.GetMapper()->GetLookupTable());
    const bool coloured = object.GetPolyData()->GetPointData()->GetArray("RegionId") != nullptr;
    EXPECT_EQ(coloured, regions == 2);
    if (regions != 2) continue;
    ASSERT_NE(lookup, nullptr);
    double rgba[4];
    lookup->GetTableValue(0, rgba);
    EXPECT_EQ(rgba[1], 1);
    lookup->GetTableValue(1, rgba);
    EXPECT_EQ(rgba[2], 1);
    struct Shade {
      double r, g, b, r2, g2, b2;
    };
    // White is bright: its second shade loses green and red.  Dark blue is not.
    for (const Shade& s : {Shade{1, 1, 1, 0, 0, 0.5}, Shade{0, 0, 0.4, 0.5, 0.5, 0.9}}) {
      object.SetColor(s.r, s.g, s.b);
      lookup->GetTableValue(0, rgba);
      EXPECT_DOUBLE_EQ(rgba[0], s.r);
      lookup->GetTableValue(1, rgba);
      // The table keeps bytes.
      EXPECT_NEAR(rgba[0], s.r2, 0.5 / 255 + 1e-9);
      EXPECT_NEAR(rgba[1], s.g2, 0.5 / 255 + 1e-9);
      EXPECT_NEAR(rgba[2], s.b2, 0.5 / 255 + 1e-9);
    }
  }
}

// Turning about the axis by the difference of the stored angles; the opposite axis is reached by
// half a turn about the second axis; the centre line runs one length beyond the apex (a pin has
// none); the parametric body alone takes a new length or radii.
TEST(TImplantMeshObject, AxesRotationAndCentreLine) {
  QTemporaryDir dir;
  const QString path = WriteStl(Box(kLow, kHigh), dir.filePath("impl.stl"));
  TImplantVTK object(nullptr);
  ASSERT_TRUE(object.LoadSTL(path, nullptr));
  double a1[3], a2[3];
  object.GetAxis(a1, a2);
  const double down[3] = {0, 0, -1}, side[3] = {1, 0, 0};
  object.AlignAxis(down, side);
  double b1[3], b2[3];
  object.GetAxis(b1, b2);
  EXPECT_NEAR(b1[2], -1, 1e-9);
  EXPECT_NEAR(b2[0], 1, 1e-9);  // the second axis kept: a half turn about it

  object.SetRotationAngle(30, true);
  object.GetAxis(a1, a2);
  EXPECT_NEAR(AngleDegrees(a2, b2), 0, 1e-9);
  object.SetRotationAngle(45, false);
  object.GetAxis(a1, a2);
  EXPECT_NEAR(AngleDegrees(a2, b2), 15, 1e-6);
  EXPECT_NEAR(AngleDegrees(a1, b1), 0, 1e-6);

  const double at[3] = {10, 20, 30};
  object.SetPosition(at);
  double first[3], second[3];
  object.GetCenterlinePoints(first, second);
  // The axis points down now: the apex end lies above the position, the far point above it.
  EXPECT_NEAR(first[2], 35, 1e-6);
  EXPECT_NEAR(second[2], 45, 1e-6);

  const QString pin = WriteStl(Box(kLow, kHigh), dir.filePath("fixation_pin.stl"));
  TImplantVTK pinObject(nullptr);
  ASSERT_TRUE(pinObject.LoadSTL(pin, nullptr));
  EXPECT_TRUE(pinObject.IsFixationPin());
  pinObject.GetCenterlinePoints(first, second);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first[i], second[i]);

  // A file mesh keeps its size; the parametric body takes the new one.
  object.SetLength(99);
  object.SetRadii(7, 7);
  EXPECT_NEAR(object.GetLength(), 10, 1e-6);
  EXPECT_NEAR(object.GetRadius(1), 1, 1e-6);
  TImplantVTK parametric(nullptr, QString(), false, 0, nullptr, nullptr, 0, 1, 0, 8, "p", 0);
  EXPECT_EQ(parametric.GetLength(), 40);
  EXPECT_EQ(parametric.GetRadius(1), 10);
  EXPECT_EQ(parametric.GetRadius(0), 20);
  parametric.SetLength(12);
  parametric.SetRadii(3, 5);
  EXPECT_EQ(parametric.GetLength(), 12);
  EXPECT_EQ(parametric.GetRadius(0), 3);
  EXPECT_EQ(parametric.GetRadius(1), 5);
  EXPECT_EQ(parametric.IsClosed(), 1);  // caps and sides share their points: one closed surface
  parametric.GetCenterlinePoints(first, second);
  EXPECT_NEAR(first[1], 6, 1e-9);
  EXPECT_NEAR(second[1], 18, 1e-9);
}

// Clipping keeps the slab between the two planes; a baked scale becomes the mesh and its file.
TEST(TImplantMeshObject, ClippingAndBakedScale) {
  vltest::App();
  QTemporaryDir dir;
  vltest::DataFolderOverride dataFolder(dir.path());
  const QString path = WriteStl(Box(kLow, kHigh), dir.filePath("tooth.stl"));
  TImplantVTK object(nullptr);
  ASSERT_TRUE(object.LoadSTL(path, nullptr));
  const double shift[3] = {0, 0, 100};
  object.SetPosition(shift);
  const double n[3] = {0, 0, 1}, nearPoint[3] = {0, 0, 102}, farPoint[3] = {0, 0, 99};
  object.SetClipping(true, n, nearPoint, farPoint);
  double b[6];
  Bounds(object, b);
  EXPECT_NEAR(b[4], -1, 1e-5);
  EXPECT_NEAR(b[5], 2, 1e-5);
  object.SetClipping(false, n, nearPoint, farPoint);
  Bounds(object, b);
  EXPECT_NEAR(b[5] - b[4], 10, 1e-5);

  object.objectName = "11";
  const double factors[3] = {1, 1, 2};
  object.SetScale(factors);
  EXPECT_NEAR(object.GetLength(), 20, 1e-5);
  ASSERT_TRUE(object.BakeScaledMesh());
  EXPECT_EQ(object.GetFileName(), dir.path() + "/tmp/Tooth11.stl");
  double kept[3];
  object.GetScale(kept);
  EXPECT_EQ(kept[2], 1);
  EXPECT_NEAR(object.GetLength(), 20, 1e-5);
  TImplantVTK reread(nullptr);
  ASSERT_TRUE(reread.LoadSTL(object.GetFileName(), nullptr));
  EXPECT_NEAR(reread.GetLength(), 20, 1e-5);  // the file holds the baked units as millimetres
}

// A failed SetSTLFileName says why, answers false and keeps the mesh and the name it had.
TEST(TImplantMeshObject, BadInputKeepsTheMeshAndTheName) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir dir;
  const QString good = WriteStl(Box(kLow, kHigh), dir.filePath("good.stl"));
  QByteArray truncated;
  {
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    truncated = file.readAll();
    truncated.chop(30);
  }
  struct Case {
    const char* name;
    QString path;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"missing", dir.filePath("missing.stl"), "STLFileName does not exist: "},
      {"empty", WriteBytes(dir.filePath("empty.stl"), QByteArray()), "Loading Object failed: "},
      {"truncated", WriteBytes(dir.filePath("short.stl"), truncated), "Loading Object failed: "},
      {"not an STL", WriteBytes(dir.filePath("text.stl"), "hello, this is text\n"), "Loading Object failed: "},
      {"no faces", WriteBytes(dir.filePath("points.obj"), "v 0 0 0\nv 1 0 0\n"), "Loading Object failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.Clear();
    TImplantVTK object(nullptr);
    ASSERT_TRUE(object.SetSTLFileName(good));
    EXPECT_FALSE(object.SetSTLFileName(c.path));
    EXPECT_EQ(object.GetFileName(), good);
    EXPECT_EQ(object.GetNumberOfCells(), 12);
    EXPECT_NEAR(object.GetLength(), 10, 1e-6);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(recorder.Messages()[0].text.startsWith(QString(c.message) + c.path)) << recorder.Messages()[0].text.toStdString();
  }
  // An empty name switches to the parametric implant and says false.
  TImplantVTK object(nullptr);
  ASSERT_TRUE(object.SetSTLFileName(good));
  EXPECT_FALSE(object.SetSTLFileName(QString()));
  EXPECT_TRUE(object.IsGeneric());
}

// A name the local 8-bit encoding cannot carry is read from a copy in the data folder's tmp/ (the
// characters it lacks become "_", and a second load reuses the copy); under UTF-8 the file is
// read where it is.
TEST(TImplantMeshObject, NonAsciiPathUnderUtf8AndC) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir dir;
  vltest::DataFolderOverride dataFolder(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("Zähne")));
  const QString path = dir.path() + QString::fromUtf8("/Zähne/implł.stl");
  WriteStl(Box(kLow, kHigh), dir.filePath("plain.stl"));
  ASSERT_TRUE(QFile::copy(dir.filePath("plain.stl"), path));
  QTextCodec* previous = QTextCodec::codecForLocale();
  // Under a Latin-1 locale the same bytes on disk reach the program as other characters.
  struct Case {
    const char* codec;
    QString given;
    QString readFrom;
  };
  const std::vector<Case> cases = {{"UTF-8", path, path},
                                   {"ISO-8859-1", QString::fromLatin1(path.toUtf8()), dir.path() + "/tmp/impl__.stl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codec);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(c.codec));
    for (int round = 0; round < 2; ++round) {
      TImplantVTK object(nullptr);
      EXPECT_TRUE(object.SetSTLFileName(c.given));
      EXPECT_EQ(object.GetFileName(), c.readFrom);
      EXPECT_EQ(object.GetNumberOfCells(), 12);
    }
  }
  QTextCodec::setCodecForLocale(previous);
  EXPECT_TRUE(recorder.Messages().empty());
}
