// The shape of a mesh object in a project store: see MeshShapeKeys.h.

#include "MeshShapeKeys.h"

#include "CXml.h"
#include "ImplantKeys.h"

#include <QByteArray>
#include <QtEndian>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstring>

namespace implantkeys {

namespace {

QString Key(const QString& prefix, const char* name) { return prefix + "MESH_SHAPE::" + name; }

// The value goes through its 64-bit pattern, so the byte swap works on an integer and the double
// comes back bit for bit.
void AppendDouble(QByteArray& bytes, double value) {
  quint64 raw = 0;
  std::memcpy(&raw, &value, sizeof raw);
  raw = qToLittleEndian(raw);
  bytes.append(reinterpret_cast<const char*>(&raw), sizeof raw);
}

// The index counts doubles, not bytes: index 2 reads bytes 16 to 23. The copy allows for a block
// that is not aligned for doubles. The caller must have checked the block's length first.
double DoubleAt(const char* data, qint64 index) {
  quint64 raw = 0;
  std::memcpy(&raw, data + index * 8, sizeof raw);
  raw = qFromLittleEndian(raw);
  double value = 0;
  std::memcpy(&value, &raw, sizeof value);
  return value;
}

void AppendInt(QByteArray& bytes, qint32 value) {
  const qint32 raw = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&raw), sizeof raw);
}

// The index counts 4-byte integers; the caller keeps it below the block length divided by 4.
qint32 IntAt(const char* data, qint64 index) {
  qint32 raw = 0;
  std::memcpy(&raw, data + index * 4, sizeof raw);
  return qFromLittleEndian(raw);
}

void SetBytes(CXml* store, const QString& key, const QByteArray& bytes) {
  store->SetBinaryData(key, bytes.constData(), bytes.size());
}

// The three doubles of every point of a block, or an empty array when its length is not
// count * 24 bytes or a value is not a number.
vtkSmartPointer<vtkDoubleArray> ReadTriples(const CXml* store, const QString& key, vtkIdType count) {
  const char* data = nullptr;
  unsigned length = 0;
  if (store->GetBinaryData(key, data, length) != 0 || !data) return nullptr;
  // Compared in 64 bits so that count * 24 cannot wrap. Ten points need exactly 240 bytes.
  if (static_cast<qint64>(length) != static_cast<qint64>(count) * 24) return nullptr;
  auto values = vtkSmartPointer<vtkDoubleArray>::New();
  values->SetNumberOfComponents(3);
  values->SetNumberOfTuples(count);
  // The index runs over single numbers, three to a point, so i = 7 is the y of point 2.
  for (vtkIdType i = 0; i < count * 3; ++i) {
    const double v = DoubleAt(data, i);
    if (!std::isfinite(v)) return nullptr;
    values->SetValue(i, v);
  }
  return values;
}

// ReadMatrix checks only that 16 numbers were read, so this catches an infinity or NaN among them
// before the matrix reaches an actor.
bool IsFinite(const vtkMatrix4x4& matrix) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(matrix.GetElement(i / 4, i % 4))) return false;
  return true;
}

// On false, out may already hold some of the numbers, so callers use it only after true.
bool ReadPlacement(const CXml* store, const QString& key, double out[3]) {
  double values[3];
  if (store->GetDoubleArrayData(key, values, 3) != 0) return false;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(values[i])) return false;
    out[i] = values[i];
  }
  return true;
}

}  // namespace

void WriteMeshShape(CXml* store, const QString& prefix, vtkPolyData* mesh, vtkActor* actor) {
  if (!store || !mesh) return;
  const vtkIdType points = mesh->GetNumberOfPoints();
  vtkDataArray* normals = mesh->GetPointData() ? mesh->GetPointData()->GetNormals() : nullptr;
  // Normals that do not give three numbers for each point are left out, since ReadTriples would
  // refuse their block against the point count.
  if (normals && (normals->GetNumberOfComponents() != 3 || normals->GetNumberOfTuples() != points)) normals = nullptr;
  QByteArray pointBytes, normalBytes;
  pointBytes.reserve(static_cast<int>(points * 24));
  if (normals) normalBytes.reserve(static_cast<int>(points * 24));
  for (vtkIdType i = 0; i < points; ++i) {
    double p[3], n[3];
    mesh->GetPoint(i, p);
    for (double v : p) AppendDouble(pointBytes, v);
    if (!normals) continue;
    normals->GetTuple(i, n);
    for (double v : n) AppendDouble(normalBytes, v);
  }
  QByteArray polyBytes;
  vtkIdType polyCount = 0;
  if (vtkCellArray* polys = mesh->GetPolys()) {
    vtkNew<vtkIdList> ids;
    // A triangle over points 0, 1 and 2 becomes the four integers 3, 0, 1, 2, which is 16 bytes.
    // Only the polygon cells are walked; vertices, lines and strips are not stored.
    for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c) {
      polys->GetCellAtId(c, ids);
      AppendInt(polyBytes, static_cast<qint32>(ids->GetNumberOfIds()));
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) AppendInt(polyBytes, static_cast<qint32>(ids->GetId(k)));
      ++polyCount;
    }
  }
  store->SetIntData(Key(prefix, "POINT_COUNT"), static_cast<int>(points));
  store->SetIntData(Key(prefix, "POLY_COUNT"), static_cast<int>(polyCount));
  SetBytes(store, Key(prefix, "POINTS"), pointBytes);
  SetBytes(store, Key(prefix, "POLYS"), polyBytes);
  if (normals) SetBytes(store, Key(prefix, "NORMALS"), normalBytes);
  if (actor) {
    store->SetDoubleArrayData(Key(prefix, "POSITION"), actor->GetPosition(), 3);
    store->SetDoubleArrayData(Key(prefix, "ORIENTATION"), actor->GetOrientation(), 3);
    store->SetDoubleArrayData(Key(prefix, "ORIGIN"), actor->GetOrigin(), 3);
    store->SetDoubleArrayData(Key(prefix, "SCALE"), actor->GetScale(), 3);
    // WriteMatrix would store an identity for a null matrix, so the test here keeps the key absent
    // when the actor has no user matrix.
    if (vtkMatrix4x4* user = actor->GetUserMatrix()) WriteMatrix(store, Key(prefix, "USER_MATRIX"), user);
  }
}

// The POINTS key stands for the whole shape. A null store gives false, which ReadMeshShape relies
// on before it uses the store.
bool HasMeshShape(const CXml* store, const QString& prefix) {
  return store && store->HasTag(Key(prefix, "POINTS"));
}

// Counts are read first because each later block is checked against them. The mesh is assembled
// only after points and polygons have passed, so a failure never hands back a partial one.
vtkSmartPointer<vtkPolyData> ReadMeshShape(const CXml* store, const QString& prefix, QString* error) {
  const auto fail = [error](const QString& reason) {
    if (error) *error = reason;
    return vtkSmartPointer<vtkPolyData>();
  };
  if (!HasMeshShape(store, prefix)) return fail("no stored shape");
  int pointCount = -1, polyCount = -1;
  if (store->GetIntData(Key(prefix, "POINT_COUNT"), pointCount) != 0 || pointCount < 0 ||
      store->GetIntData(Key(prefix, "POLY_COUNT"), polyCount) != 0 || polyCount < 0) {
    return fail("the shape's counts are missing");
  }
  vtkSmartPointer<vtkDoubleArray> coordinates = ReadTriples(store, Key(prefix, "POINTS"), pointCount);
  if (!coordinates) return fail("the shape's points do not match their count");

  const char* data = nullptr;
  unsigned length = 0;
  if (store->GetBinaryData(Key(prefix, "POLYS"), data, length) != 0 || length % 4 != 0) {
    return fail("the shape's polygons are missing");
  }
  // From here the block is measured in 32-bit integers, and the cursor below counts in the same
  // unit.
  const qint64 values = length / 4;
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  qint64 at = 0;
  for (int c = 0; c < polyCount; ++c) {
    if (at >= values) return fail("the shape holds fewer polygons than its count");
    const qint32 corners = IntAt(data, at++);
    // The cursor already stands past the corner count, so values - at is what remains. With 4
    // values and the cursor at 1, 3 corners pass and 4 are refused. This also bounds the size
    // given to the id list.
    if (corners < 1 || corners > values - at) return fail("a polygon of the shape is cut off");
    ids->SetNumberOfIds(corners);
    for (qint32 k = 0; k < corners; ++k) {
      const qint32 id = IntAt(data, at++);
      // VTK does not check cell ids when it looks up points, so an id outside the range would read
      // past the coordinates. With 3 points, ids 0 to 2 pass.
      if (id < 0 || id >= pointCount) return fail("a polygon of the shape names a point it does not hold");
      ids->SetId(k, id);
    }
    polys->InsertNextCell(ids);
  }
  // Leftover integers mean that count and block disagree. An empty block with a count of 0 passes,
  // as the loop never touches the data.
  if (at != values) return fail("the shape holds more polygons than its count");

  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  // The points take over this double array by reference, so the coordinates are not rounded to
  // VTK's default float.
  points->SetData(coordinates);
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  if (store->HasTag(Key(prefix, "NORMALS"))) {
    // Normals are optional: a block that does not match the point count or holds a value that is
    // not finite is dropped, and the mesh is still returned without an error.
    if (vtkSmartPointer<vtkDoubleArray> normals = ReadTriples(store, Key(prefix, "NORMALS"), pointCount)) {
      normals->SetName("Normals");
      mesh->GetPointData()->SetNormals(normals);
    }
  }
  if (error) error->clear();
  return mesh;
}

// Each part is applied on its own, so one that is absent or unreadable leaves the actor's present
// value as it is. The shared buffer v is used only after a successful read.
void ReadMeshPlacement(const CXml* store, const QString& prefix, vtkActor* actor) {
  if (!store || !actor) return;
  double v[3];
  if (ReadPlacement(store, Key(prefix, "ORIGIN"), v)) actor->SetOrigin(v);
  if (ReadPlacement(store, Key(prefix, "SCALE"), v)) actor->SetScale(v);
  if (ReadPlacement(store, Key(prefix, "ORIENTATION"), v)) actor->SetOrientation(v);
  if (ReadPlacement(store, Key(prefix, "POSITION"), v)) actor->SetPosition(v);
  vtkNew<vtkMatrix4x4> user;
  if (ReadMatrix(store, Key(prefix, "USER_MATRIX"), user) && IsFinite(*user)) {
    // A user transform and a user matrix set the same part of the actor's placement, so the former
    // is cleared first. The actor keeps its own reference to the matrix, which therefore outlives
    // this function's.
    actor->SetUserTransform(nullptr);
    actor->SetUserMatrix(user);
  }
}

}  // namespace implantkeys
