/*
 * Turns meshes, pictures, transforms, vectors, maps and texts into XML elements and back. Bulky
 * data goes one of two ways: into the project's data file, with just the record's offset kept in
 * the XML, or inline as arrays encoded by xSerialize. The readers decode into local values and
 * hand them over once the checks have passed, so a false result leaves the caller's mesh, image,
 * transform or map as it was. Container elements are filled by the caller after they are created
 * and can be walked again with ForEachChildElement.
 */
#include "xProjectElements.h"

#include "xLoadProject.h"
#include "xSaveProject.h"
#include "xSerialize.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <climits>
#include <cstring>

namespace {

QDomElement WriteOffset(QDomDocument& doc, QDomElement& parent, const QString& name, std::int64_t offset) {
  return xSerialize::WriteArray64(doc, parent, name, &offset, 1);
}

// A count attribute that is a number from 0 to `limit`; false otherwise.
bool ReadCount(const QDomElement& element, const QString& attribute, std::int64_t limit, std::int64_t& count) {
  // A missing attribute reads as an empty text, which is no number, so it fails like a malformed
  // one.
  bool number = false;
  count = element.attribute(attribute).toLongLong(&number);
  return number && count >= 0 && count <= limit;
}

// Six digits are fewer than a float can carry, so values may come back rounded: 1234.5678 is
// written as 1234.57 and 1234567 as 1.23457e+06.
QString Coordinate(float value) { return QString::number(static_cast<double>(value), 'g', 6); }

}  // namespace

QDomElement WritePolyDataElement(QDomDocument& doc, QDomElement& parent, const QString& name, vtkPolyData* mesh,
                                 xSaveProject* project) {
  if (!project) return {};
  return WriteOffset(doc, parent, name, project->AppendPolyData(mesh));
}

QDomElement WriteLinesElement(QDomDocument& doc, QDomElement& parent, const QString& name, vtkPolyData* mesh,
                              xSaveProject* project) {
  if (!project) return {};
  return WriteOffset(doc, parent, name, project->AppendLines(mesh));
}

QDomElement WritePngElement(QDomDocument& doc, QDomElement& parent, const QString& name, const QImage& image,
                            xSaveProject* project) {
  if (!project) return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // QBuffer writes straight into png, so the bytes are complete here without closing it. A null
  // image saves nothing: the record is still appended, with a ByteCount of 0.
  QDomElement element = WriteOffset(doc, parent, name, project->AppendBytes(png.constData(), png.size()));
  element.setAttribute(QStringLiteral("ByteCount"), QString::number(png.size()));
  return element;
}

bool ReadPngElement(const QDomElement& element, QImage& image, const xLoadProject* project) {
  std::int64_t offset = 0;
  QByteArray bytes;
  if (!project || !xLoadProject::ReadOffset(element, offset) || !project->ReadBytesRecord(offset, bytes))
    return false;
  bool number = false;
  const int byteCount = element.attribute(QStringLiteral("ByteCount")).toInt(&number);
  // Cuts off what the record holds beyond the PNG: with 1000 bytes read and a ByteCount of 997,
  // the last 3 are dropped. A missing, negative or too large ByteCount leaves the record's bytes
  // whole.
  if (number && byteCount >= 0 && byteCount < bytes.size()) bytes.truncate(byteCount);
  image = QImage::fromData(bytes, "PNG");
  return true;
}

void ReadMeshRecordFile(const QString& path, vtkPolyData* mesh) {
  const QFileInfo info(path);
  if (!mesh || !info.exists() || !info.isFile()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  // Decoded into a fresh mesh first, so that a broken file leaves the target whole.
  auto read = vtkSmartPointer<vtkPolyData>::New();
  if (!xLoadProject::DecodePolyData(bytes, 0, read)) return;
  // Points and polygons are replaced separately, so a record without polygons changes the points
  // alone. The mesh holds its own references to the arrays, which therefore outlive read.
  if (read->GetNumberOfPoints() > 0) mesh->SetPoints(read->GetPoints());
  if (read->GetNumberOfPolys() > 0) mesh->SetPolys(read->GetPolys());
}

QDomElement WriteMeshElement(QDomDocument& doc, QDomElement& parent, const QString& name, vtkPolyData* mesh) {
  // The caller gets parent back here, not a new element, so attributes set on the result would
  // land on parent.
  if (!mesh || (mesh->GetNumberOfPoints() == 0 && mesh->GetNumberOfCells() == 0)) return parent;
  QDomElement element = doc.createElement(name);
  parent.appendChild(element);
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (n > 0) {
    QDomElement points = doc.createElement(QStringLiteral("Points"));
    element.appendChild(points);
    points.setAttribute(QStringLiteral("NumberOfPoints"), QString::number(n));
    std::vector<float> xyz(static_cast<size_t>(3 * n));
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      for (int k = 0; k < 3; ++k) xyz[static_cast<size_t>(3 * i + k)] = static_cast<float>(p[k]);
    }
    xSerialize::WriteArray32(doc, points, QStringLiteral("Data"), xyz.data(), static_cast<int>(xyz.size()));
  }
  // Polygons are the one kind of cell written; a mesh of lines gets its points and no "Faces".
  vtkCellArray* polys = mesh->GetPolys();
  if (polys && polys->GetNumberOfCells() > 0) {
    std::vector<std::int64_t> values;
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(size, ids);
      // Splits each polygon into a fan around its first point, since ReadMeshElement accepts
      // triangles alone. A quad 10, 11, 12, 13 becomes 3, 10, 11, 12 and 3, 10, 12, 13; a cell of
      // fewer than three points adds nothing.
      for (vtkIdType k = 2; k < size; ++k) values.insert(values.end(), {3, ids[0], ids[k - 1], ids[k]});
    }
    QDomElement faces = doc.createElement(QStringLiteral("Faces"));
    element.appendChild(faces);
    // Four values make one face, so the quad above, with its 8 values, counts as 2.
    faces.setAttribute(QStringLiteral("NumberOfFaces"), QString::number(values.size() / 4));
    xSerialize::WriteArray64(doc, faces, QStringLiteral("Data"), values.data(), static_cast<int>(values.size()));
  }
  return element;
}

// Collects points and faces in local objects and changes the mesh at the very end. A "Points" or
// "Faces" child without "Data" is skipped rather than refused, and of several with the same tag
// the last one wins.
bool ReadMeshElement(const QDomElement& element, vtkPolyData* mesh) {
  if (!mesh) return false;
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkCellArray> triangles;
  std::int64_t n = 0;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QDomElement data = child.firstChildElement(QStringLiteral("Data"));
    if (child.tagName() == QLatin1String("Points")) {
      if (data.isNull()) continue;
      // At most what a Base64 text of this length can hold.
      if (!ReadCount(child, QStringLiteral("NumberOfPoints"), data.text().size() / 16 + 1, n)) return false;
      auto values = vtkSmartPointer<vtkFloatArray>::New();
      values->SetNumberOfComponents(3);
      // The tuples are allocated before ReadValues fills the buffer behind GetPointer(0); the
      // limit on the count above keeps a false number from asking for a huge array.
      values->SetNumberOfTuples(n);
      if (!xSerialize::ReadValues(data, values->GetPointer(0), static_cast<int>(3 * n), 4)) return false;
      points = vtkSmartPointer<vtkPoints>::New();
      points->SetData(values);
    } else if (child.tagName() == QLatin1String("Faces")) {
      if (data.isNull()) continue;
      std::int64_t m = 0;
      // A face is four int64, 32 bytes, or about 42.7 Base64 characters. Dividing by 42 and adding
      // 1 errs on the generous side: 2 faces take 88 characters, which allows 88 / 42 + 1 = 3. A
      // point's 12 bytes take exactly 16 characters, hence the divisor further up.
      if (!ReadCount(child, QStringLiteral("NumberOfFaces"), data.text().size() / 42 + 1, m)) return false;
      std::vector<std::int64_t> values(static_cast<size_t>(4 * m));
      if (!xSerialize::ReadValues(data, values.data(), static_cast<int>(4 * m), 8)) return false;
      triangles = vtkSmartPointer<vtkCellArray>::New();
      for (std::int64_t t = 0; t < m; ++t) {
        if (values[static_cast<size_t>(4 * t)] != 3) return false;
        const vtkIdType ids[3] = {values[static_cast<size_t>(4 * t + 1)], values[static_cast<size_t>(4 * t + 2)],
                                  values[static_cast<size_t>(4 * t + 3)]};
        triangles->InsertNextCell(3, ids);
      }
    }
  }
  // Faces may come before their points: the ids are checked against the points read.
  if (triangles) {
    // Without points in the element, the faces must fit the points the mesh already has. If
    // "Points" was read with a count of 0, the limit is 0 and any face is refused.
    const vtkIdType count = points ? points->GetNumberOfPoints() : mesh->GetNumberOfPoints();
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    auto it = vtk::TakeSmartPointer(triangles->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(size, ids);
      for (vtkIdType k = 0; k < size; ++k)
        if (ids[k] < 0 || ids[k] >= count) return false;
    }
  }
  // Empty arrays do not clear anything: the mesh keeps its former points or polygons.
  if (points && points->GetNumberOfPoints() > 0) mesh->SetPoints(points);
  if (triangles && triangles->GetNumberOfCells() > 0) mesh->SetPolys(triangles);
  mesh->Modified();
  return true;
}

QDomElement WriteTransformElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                  vtkTransform* transform) {
  QDomElement element = doc.createElement(name);
  parent.appendChild(element);
  double values[16];
  // Starts from the identity, which is what a null transform is written as: the indices 0, 5, 10
  // and 15 are the diagonal of the 4x4 matrix.
  for (int i = 0; i < 16; ++i) values[i] = i % 5 == 0 ? 1.0 : 0.0;
  if (transform) {
    // Brings the matrix up to date with pending changes before it is copied.
    transform->Update();
    vtkMatrix4x4::DeepCopy(values, transform->GetMatrix());
  }
  xSerialize::WriteArray64(doc, element, QStringLiteral("Data"), values, 16);
  return element;
}

bool ReadTransformElement(const QDomElement& element, vtkTransform* transform) {
  if (!transform) return false;
  const QDomElement data = element.firstChildElement(QStringLiteral("Data"));
  // A missing "Data" counts as success and leaves the transform unchanged, whereas unreadable
  // values fail.
  if (data.isNull()) return true;
  double values[16];
  if (!xSerialize::ReadValues(data, values, 16, 8)) return false;
  transform->Identity();
  transform->SetMatrix(values);
  return true;
}

QDomElement WriteVec3Element(QDomDocument& doc, QDomElement& parent, const QString& name, const Vec3f& v) {
  QDomElement element = doc.createElement(name);
  parent.appendChild(element);
  const char* axes[3] = {"x", "y", "z"};
  for (int k = 0; k < 3; ++k) WriteChildElement(doc, element, QString::fromLatin1(axes[k]), Coordinate(v[k]));
  return element;
}

QDomElement WriteVec3ListElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                 const std::vector<Vec3f>& points) {
  QDomElement element = doc.createElement(name);
  parent.appendChild(element);
  for (const Vec3f& p : points) WriteVec3Element(doc, element, QStringLiteral("Vec3"), p);
  return element;
}

QDomElement WritePointsVec3ListElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                       vtkPoints* points) {
  std::vector<Vec3f> list;
  // Null points give an empty list, and its element is still written, unlike an empty mesh or map.
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    list.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  }
  return WriteVec3ListElement(doc, parent, name, list);
}

void WriteIntMapElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                        const std::map<std::int32_t, std::int32_t>& map) {
  if (map.empty()) return;
  QDomElement container = doc.createElement(name + 's');
  container.setAttribute(QStringLiteral("Count"), QString::number(map.size()));
  parent.appendChild(container);
  // std::map iterates in ascending key order, so equal maps give the same XML. For the name
  // "Slot", the map {1: 5, 3: 7} becomes "Slots" with Count 2 and two "Slot" children, Key 1
  // holding 5 and Key 3 holding 7.
  for (const auto& entry : map) {
    QDomElement item = xSerialize::WriteArray32(doc, container, name, &entry.second, 1);
    item.setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
}

bool ReadIntMapEntry(const QDomElement& element, std::map<std::int32_t, std::int32_t>& map) {
  std::int32_t value = 0;
  if (!xSerialize::ReadValues(element, &value, 1, 4)) return false;
  bool number = false;
  // A key beyond the 32-bit range fails toInt as well and counts as unreadable.
  const std::int32_t key = element.attribute(QStringLiteral("Key")).toInt(&number);
  // An entry without a readable key is left out: filing it under 0 would invent an entry
  // (or overwrite the real key 0) in the caller's map.
  if (number) map[key] = value;
  return true;
}

// The text may contain markup characters such as < and &; QDom escapes them when the document is
// saved.
QDomElement WriteChildElement(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& text) {
  QDomElement element = doc.createElement(name);
  element.appendChild(doc.createTextNode(text));
  parent.appendChild(element);
  return element;
}

// Always succeeds, an empty element giving an empty text; the bool lets it stand beside the other
// readers.
bool ReadElementText(const QDomElement& element, QString& text) {
  text = element.text();
  return true;
}

QDomElement WriteBase64StringElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                     const QString& text) {
  // Base64 is plain ASCII, so the Latin-1 conversion loses nothing, and control characters survive
  // the XML: "A" is stored as "QQ==".
  return WriteChildElement(doc, parent, name, QString::fromLatin1(text.toUtf8().toBase64()));
}

bool ReadBase64String(const QDomElement& element, QString& text) {
  // fromBase64 skips characters outside the alphabet, such as line breaks, instead of failing.
  QByteArray bytes = QByteArray::fromBase64(element.text().toLatin1());
  const int zero = bytes.indexOf('\0');
  // The bytes of "ab", a zero and "cd" come back as "ab", so a text with a zero character inside
  // does not survive the round trip.
  if (zero >= 0) bytes.truncate(zero);
  text = QString::fromUtf8(bytes);
  return true;
}

// The count is the caller's word and is not compared with the children added later. The returned
// QDomElement is a handle to the node in the document, so children appended to it end up there.
QDomElement WriteCountElement(QDomDocument& doc, QDomElement& parent, const QString& name, int count) {
  QDomElement element = doc.createElement(name);
  element.setAttribute(QStringLiteral("Count"), QString::number(count));
  parent.appendChild(element);
  return element;
}

bool ForEachChildElement(const QDomElement& element, const std::function<bool(QDomElement&)>& visitor) {
  // The next sibling is looked up after the visitor returns, so a visitor must not remove child
  // from its parent or assign another element to it. Text and comment nodes are passed over, and
  // an element without children gives true.
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (!visitor(child)) return false;
  return true;
}
