// A mesh's shape in a project store: written, saved to a file, read back exactly with its
// placement; damaged blocks are refused with a reason and leave the actor where it was.

#include "CXml.h"
#include "MeshShapeKeys.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>

#include <QtEndian>

namespace {

// The prefix carries its own separator and is joined straight onto names such as
// MESH_SHAPE::USER_MATRIX, so writer and reader must be given the same one.
const QString kPrefix = "OBJ::";

// The centre and radius give coordinates without a short decimal form, so a writer that rounded
// would fail the exact comparisons. The deep copy leaves the mesh independent of the filters that
// built it.
vtkSmartPointer<vtkPolyData> Sphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(1.0 / 3, -2.0 / 7, 5.5);
  sphere->SetRadius(7.123456789);
  sphere->Update();
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(sphere->GetOutputPort());
  normals->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(normals->GetOutput());
  return mesh;
}

TEST(MeshShapeKeys, TheShapeAndPlacementComeBackExactlyFromASavedStore) {
  vtkSmartPointer<vtkPolyData> mesh = Sphere();
  vtkNew<vtkActor> placed;
  placed->SetPosition(3, -4, 12.5);
  // This position and rotation are the actor's own and combine with the user matrix set below, so
  // both parts have to survive the store.
  placed->RotateWXYZ(33, 1, 2, 3);
  // A result the CAD module hands back is placed by its model's matrix as the user matrix.
  vtkNew<vtkTransform> model;
  // Printed with 15 significant digits, 5.000000000000001 becomes 5, which the exact matrix
  // comparison would catch.
  model->Translate(0, 5.000000000000001, 5.3227712512016176);
  model->RotateX(-7.5);
  placed->SetUserMatrix(model->GetMatrix());
  CXml store;
  implantkeys::WriteMeshShape(&store, kPrefix, mesh, placed);
  QTemporaryDir dir;
  const QString file = dir.path() + "/shape.xml";
  // The two calls report success differently: saving gives 1, loading gives 0.
  ASSERT_EQ(store.SaveToFile(file), 1);
  CXml back;
  ASSERT_EQ(back.LoadFromFile(file), 0);

  QString error;
  vtkSmartPointer<vtkPolyData> read = implantkeys::ReadMeshShape(&back, kPrefix, &error);
  ASSERT_NE(read, nullptr) << error.toStdString();
  ASSERT_EQ(read->GetNumberOfPoints(), mesh->GetNumberOfPoints());
  ASSERT_EQ(read->GetNumberOfPolys(), mesh->GetNumberOfPolys());
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    mesh->GetPoint(i, a);
    read->GetPoint(i, b);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(a[k], b[k]) << i;
  }
  vtkNew<vtkIdList> x, y;
  // Cells must keep their order and their corner order too, since the corner order decides which
  // way a polygon faces.
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, x);
    read->GetCellPoints(c, y);
    ASSERT_EQ(x->GetNumberOfIds(), y->GetNumberOfIds());
    for (vtkIdType k = 0; k < x->GetNumberOfIds(); ++k) ASSERT_EQ(x->GetId(k), y->GetId(k));
  }
  ASSERT_NE(read->GetPointData()->GetNormals(), nullptr);
  EXPECT_EQ(read->GetPointData()->GetNormals()->GetTuple3(7)[2], mesh->GetPointData()->GetNormals()->GetTuple3(7)[2]);

  vtkNew<vtkActor> actor;
  implantkeys::ReadMeshPlacement(&back, kPrefix, actor);
  ASSERT_NE(actor->GetUserMatrix(), nullptr);
  for (int i = 0; i < 16; ++i) {
    // The user matrix must match bit for bit. The combined matrix is recomputed by the actor from
    // its position, rotation and user matrix, so it gets a small tolerance.
    EXPECT_EQ(actor->GetUserMatrix()->GetElement(i / 4, i % 4), model->GetMatrix()->GetElement(i / 4, i % 4)) << i;
    EXPECT_NEAR(actor->GetMatrix()->GetElement(i / 4, i % 4), placed->GetMatrix()->GetElement(i / 4, i % 4), 1e-12);
  }

  // Without a user matrix none is written, and none is read back.
  placed->SetUserMatrix(nullptr);
  // A store of its own, so the tag check cannot see the matrix written earlier.
  CXml plain;
  implantkeys::WriteMeshShape(&plain, kPrefix, mesh, placed);
  EXPECT_FALSE(plain.HasTag(kPrefix + "MESH_SHAPE::USER_MATRIX"));
  vtkNew<vtkActor> unplaced;
  implantkeys::ReadMeshPlacement(&plain, kPrefix, unplaced);
  EXPECT_EQ(unplaced->GetUserMatrix(), nullptr);
}

TEST(MeshShapeKeys, DamagedBlocksAreRefusedWithAReason) {
  vtkNew<vtkPolyData> triangle;
  vtkNew<vtkPoints> points;
  // Squaring x gives y values 0, 1 and 4, which keeps the three points off one line.
  for (double x : {0.0, 1.0, 2.0}) points->InsertNextPoint(x, x * x, 1);
  triangle->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  const vtkIdType ids[3] = {0, 1, 2};
  polys->InsertNextCell(3, ids);
  triangle->SetPolys(polys);
  // Packs values as 32-bit little-endian integers, giving the same bytes on any host.
  const auto ints = [](std::initializer_list<qint32> values) {
    QByteArray bytes;
    for (qint32 v : values) {
      const qint32 raw = qToLittleEndian(v);
      bytes.append(reinterpret_cast<const char*>(&raw), 4);
    }
    return bytes;
  };
  struct Case {
    const char* name;
    const char* key;
    QByteArray bytes;  // empty: the key is given the int below instead
    int count;
  };
  // The intact block counts 3 points and 1 polygon, listed as a corner count and its ids: 3, 0, 1,
  // 2. So 3, 0, 1 lacks a corner, and id 3 is one past the last point.
  const Case cases[] = {
      {"a point count larger than the points", "MESH_SHAPE::POINT_COUNT", {}, 4},
      {"a polygon count larger than the polygons", "MESH_SHAPE::POLY_COUNT", {}, 2},
      {"more polygons than counted", "MESH_SHAPE::POLYS", ints({3, 0, 1, 2, 3, 2, 1, 0}), 0},
      {"a polygon cut off", "MESH_SHAPE::POLYS", ints({3, 0, 1}), 0},
      {"an id outside the points", "MESH_SHAPE::POLYS", ints({3, 0, 1, 3}), 0},
      {"a negative corner count", "MESH_SHAPE::POLYS", ints({-1, 0, 1, 2}), 0},
      {"points cut short", "MESH_SHAPE::POINTS", QByteArray(70, '\0'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXml store;
    // Each case starts from a freshly written intact block and replaces one key, so a refusal can
    // only come from that key. The null actor means a shape without placement.
    implantkeys::WriteMeshShape(&store, kPrefix, triangle, nullptr);
    if (c.bytes.isEmpty()) {
      store.SetIntData(kPrefix + c.key, c.count);
    } else {
      store.SetBinaryData(kPrefix + c.key, c.bytes.constData(), c.bytes.size());
    }
    QString error;
    EXPECT_EQ(implantkeys::ReadMeshShape(&store, kPrefix, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
  }
  CXml none;
  QString error;
  // An empty store has no shape at all, and reading it gives null just as a damaged one does;
  // HasMeshShape tells the two apart.
  EXPECT_FALSE(implantkeys::HasMeshShape(&none, kPrefix));
  EXPECT_EQ(implantkeys::ReadMeshShape(&none, kPrefix, &error), nullptr);
}

}  // namespace
