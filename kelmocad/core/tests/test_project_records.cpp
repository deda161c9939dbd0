// The project's binary records and XML encoders: record layouts and running offsets, records
// whose counts or ids run past the data (refused, the target unchanged), array elements with a
// "Size" the text does not back, and the inline mesh, transform, map and string encoders.

#include "xLoadProject.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xSerialize.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The unit square in the plane z = 0 as two triangles that share the diagonal 0-2. vtkPoints
// stores float32 unless told otherwise, and the type has to be set before the first point goes in.
vtkNew<vtkPolyData> Square(bool doublePoints = false) {
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  if (doublePoints) points->SetDataTypeToDouble();
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> cells;
  cells->InsertNextCell({0, 1, 2});
  cells->InsertNextCell({0, 2, 3});
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// Hands the saver's bytes straight to a loader, so a record is written and read without a file;
// the folder never has to exist.
xLoadProject Loaded(const xSaveProject& saved) {
  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.GetData());
  return load;
}

TEST(ProjectRecords, ByteRecordsAndRunningOffsets) {
  xSaveProject save("/nowhere", "p", 3);
  const char filler[92] = {};
  // A byte record is an int64 length followed by the bytes, and the append answers the offset
  // where the record starts: 0 here, with 8 + 92 = 100 as the next free offset.
  EXPECT_EQ(save.AppendBytes(filler, 92), 0);
  ASSERT_EQ(save.GetDataOffset(), 100);
  EXPECT_EQ(save.AppendBytes("abc", 3), 100);
  // Records follow each other without padding: 100 + 8 + 3 = 111, then 111 + 8 + 5 = 124. Offsets
  // therefore need not be multiples of 8.
  EXPECT_EQ(save.AppendBytes("defgh", 5), 111);
  EXPECT_EQ(save.GetDataOffset(), 124);
  // No bytes still make a record, the bare length, so the offset moves on by 8 and the record can
  // be read back.
  EXPECT_EQ(save.AppendBytes(nullptr, 0), 124);
  EXPECT_EQ(save.GetDataOffset(), 132);

  const xLoadProject load = Loaded(save);
  QByteArray bytes;
  ASSERT_TRUE(load.ReadBytesRecord(111, bytes));
  EXPECT_EQ(bytes, QByteArray("defgh"));
  // The array still holds "defgh" from the read before; a record of length 0 succeeds and has to
  // empty it.
  EXPECT_TRUE(load.ReadBytesRecord(124, bytes));
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_FALSE(load.ReadBytesRecord(132, bytes)) << "offset at the end";
}

TEST(ProjectRecords, MeshPointsLinesAndVolumeComeBack) {
  xSaveProject save("/nowhere", "p", 3);
  const std::int64_t mesh = save.AppendPolyData(Square(true));
  // Two int64 counts (16 bytes), three float32 per point (4 * 12 = 48) and four int64 per
  // triangle, its vertex count and three ids (2 * 32 = 64), 128 in all. Coordinates kept as double
  // would take 96 bytes instead of 48.
  EXPECT_EQ(save.GetDataOffset(), 16 + 12 * 4 + 32 * 2) << "double points are written as float32";
  const std::int64_t empty = save.AppendPolyData(vtkNew<vtkPolyData>());
  // A mesh without points is just its two counts, both zero.
  EXPECT_EQ(save.GetDataOffset() - empty, 16);

  vtkNew<vtkPolyData> polyline;
  polyline->SetPoints(Square()->GetPoints());
  // Cells of different length, three ids and two, so the reader has to follow each line's own
  // count and cannot assume a fixed stride as with triangles.
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell({0, 1, 2});
  lines->InsertNextCell({2, 3});
  polyline->SetLines(lines);
  const std::int64_t lineRecord = save.AppendLines(polyline);
  const std::int64_t points = save.AppendPoints(Square()->GetPoints());

  vtkNew<vtkImageData> volume;
  volume->SetDimensions(3, 2, 2);
  volume->SetSpacing(0.5, 0.25, 2);
  volume->SetOrigin(-1, 2, 3);
  volume->AllocateScalars(VTK_SHORT, 1);
  for (int i = 0; i < 12; ++i) static_cast<short*>(volume->GetScalarPointer())[i] = static_cast<short>(i * 100 - 300);
  const std::int64_t image = save.AppendImage(volume);
  // The image header takes 76 bytes, then come the voxels in their own type, here 12 shorts of 2
  // bytes.
  EXPECT_EQ(save.GetDataOffset() - image, 76 + 12 * 2);
  vtkNew<vtkImageData> geometryOnly;
  geometryOnly->SetDimensions(4, 4, 4);
  const std::int64_t bare = save.AppendImage(geometryOnly);

  const xLoadProject load = Loaded(save);
  vtkNew<vtkPolyData> readMesh;
  ASSERT_TRUE(load.ReadPolyDataRecord(mesh, readMesh));
  EXPECT_EQ(readMesh->GetNumberOfPoints(), 4);
  EXPECT_EQ(readMesh->GetNumberOfPolys(), 2);
  EXPECT_EQ(readMesh->GetPoints()->GetDataType(), VTK_FLOAT);
  // The pointer is remembered rather than the point count, so that swapping in an equal set of
  // points would show too.
  vtkPoints* kept = readMesh->GetPoints();
  ASSERT_TRUE(load.ReadPolyDataRecord(empty, readMesh));
  EXPECT_EQ(readMesh->GetPoints(), kept) << "an empty record leaves the mesh as it was";

  vtkNew<vtkPolyData> readLines;
  ASSERT_TRUE(load.ReadLinesRecord(lineRecord, readLines));
  EXPECT_EQ(readLines->GetNumberOfLines(), 2);
  // 3 + 2 ids: both lines came back at full length, with the shared point 2 counted once for each
  // line.
  EXPECT_EQ(readLines->GetLines()->GetNumberOfConnectivityIds(), 5);

  vtkNew<vtkPoints> readPoints;
  ASSERT_TRUE(load.ReadPointsRecord(points, readPoints));
  EXPECT_EQ(readPoints->GetNumberOfPoints(), 4);
  EXPECT_EQ(readPoints->GetPoint(2)[1], 1.0);

  vtkNew<vtkImageData> readVolume;
  ASSERT_TRUE(load.ReadImageRecord(image, readVolume));
  EXPECT_EQ(readVolume->GetDimensions()[0], 3);
  EXPECT_EQ(readVolume->GetSpacing()[1], 0.25);
  EXPECT_EQ(readVolume->GetOrigin()[2], 3);
  ASSERT_EQ(readVolume->GetScalarType(), VTK_SHORT);
  // The last voxel, 11 * 100 - 300 = 800. The values start at -300, so the sign of the type
  // matters as well.
  EXPECT_EQ(static_cast<short*>(readVolume->GetScalarPointer())[11], 800);
  vtkNew<vtkImageData> readBare;
  ASSERT_TRUE(load.ReadImageRecord(bare, readBare));
  EXPECT_EQ(readBare->GetDimensions()[2], 4);
  // An image without scalars is a valid record: the read succeeds, sets the geometry and attaches
  // no voxel array.
  EXPECT_EQ(readBare->GetPointData()->GetScalars(), nullptr);
}

// Two images share one record exactly when their records would hold the same bytes: the same
// voxels under another origin, spacing or scalar type are another record.
TEST(ProjectRecords, SameImageRecordOnlyForByteEqualRecords) {
  // Builds a new volume on each call and applies the change to that one only, so the reference is
  // never altered by a row.
  const auto image = [](const std::function<void(vtkImageData*)>& change) {
    auto volume = vtkSmartPointer<vtkImageData>::New();
    volume->SetDimensions(3, 2, 2);
    volume->SetSpacing(0.5, 0.25, 2);
    volume->SetOrigin(-1, 2, 3);
    volume->AllocateScalars(VTK_DOUBLE, 1);
    for (int i = 0; i < 12; ++i) static_cast<double*>(volume->GetScalarPointer())[i] = i - 4.5;
    if (change) change(volume);
    return volume;
  };
  const vtkSmartPointer<vtkImageData> reference = image(nullptr);
  // Each row changes one property of the reference. The voxel row adds 1e-12 to 6.5, which a
  // double can hold, so a comparison with a tolerance would fail it. The float row leaves its new
  // voxels unset: the scalar type and the shorter voxel data already make another record.
  const struct {
    const char* name;
    std::function<void(vtkImageData*)> change;
    bool same;
  } rows[] = {
      {"an equal copy", nullptr, true},
      {"one voxel differs", [](vtkImageData* v) { static_cast<double*>(v->GetScalarPointer())[11] += 1e-12; }, false},
      {"another origin", [](vtkImageData* v) { v->SetOrigin(-1, 2, 3.5); }, false},
      {"another spacing", [](vtkImageData* v) { v->SetSpacing(0.5, 0.25, 1); }, false},
      {"float voxels", [](vtkImageData* v) { v->AllocateScalars(VTK_FLOAT, 1); }, false},
      {"no voxels", [](vtkImageData* v) { v->GetPointData()->SetScalars(nullptr); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const vtkSmartPointer<vtkImageData> other = image(row.change);
    EXPECT_EQ(xSaveProject::SameImageRecord(reference, other), row.same);
    xSaveProject save("/nowhere", "p", 3);
    save.AppendImage(reference);
    const std::int64_t second = save.AppendImage(other);
    const QByteArray data = save.GetData();
    // The first record starts at 0 and ends where the second starts, so cutting the data at that
    // offset gives the two records whole. The predicate is held to what AppendImage writes; a
    // change to the record layout has to be followed in both.
    EXPECT_EQ(data.left(int(second)) == data.mid(int(second)), row.same) << "the predicate follows the bytes";
  }
  EXPECT_TRUE(xSaveProject::SameImageRecord(reference, reference));
  // Two distinct images that were never filled count as equal, so the comparison has to cope with
  // missing scalars on both sides.
  EXPECT_TRUE(xSaveProject::SameImageRecord(vtkNew<vtkImageData>(), vtkNew<vtkImageData>()));
}

// Patches the int64 at `at` in a saved data file.
QByteArray Patched(QByteArray data, int at, std::int64_t value) {
  // Calling data() detaches the implicitly shared array, so the caller's bytes stay intact for the
  // next case. The copy through memcpy works at any offset, aligned or not.
  std::memcpy(data.data() + at, &value, 8);
  return data;
}

TEST(ProjectRecords, RecordsThatRunPastTheDataAreRefused) {
  xSaveProject save("/nowhere", "p", 3);
  save.AppendPolyData(Square());
  const QByteArray data = save.GetData();
  // The layout is point count at 0, coordinates from 8 and triangle count at 8 + 48 = 56. From
  // there m + 8 is the first triangle's vertex count and m + 16 its first point id.
  const int m = 16 + 12 * 4 - 8;  // the triangle count
  // Each case breaks one thing in a 128 byte record. Three triangles would need 96 bytes where 64
  // are left; id 4 is one past the last of four points. With 2^60 points the size 12 * 2^60
  // exceeds the int64 range, so a bound test on the signed product could let it through; the count
  // has to be checked without overflowing.
  const struct {
    const char* name;
    QByteArray data;
    std::int64_t offset;
  } cases[] = {
      {"empty data", {}, 0},
      {"offset at the end", data, data.size()},
      {"negative offset", data, -8},
      {"point count beyond the data", Patched(data, 0, 1000), 0},
      {"negative point count", Patched(data, 0, -1), 0},
      {"huge point count", Patched(data, 0, std::int64_t(1) << 60), 0},
      {"triangle count beyond the data", Patched(data, m, 3), 0},
      {"point id beyond the points", Patched(data, m + 8 + 8, 4), 0},
      {"not a triangle", Patched(data, m + 8, 4), 0},
      {"cut short", data.left(data.size() - 1), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xLoadProject load("/nowhere", "p", 3);
    load.SetDataBytes(c.data);
    vtkNew<vtkPolyData> mesh;
    vtkPoints* before = mesh->GetPoints();
    EXPECT_FALSE(load.ReadPolyDataRecord(c.offset, mesh));
    // In the triangle cases the points themselves are sound, so this holds only if the reader
    // checks the whole record before it touches the mesh.
    EXPECT_EQ(mesh->GetPoints(), before);
    vtkNew<vtkPoints> points;
    // A mesh record begins like a points record, so with only its triangles damaged the points
    // would be read without error. The choice goes by the text "point count" in the case name:
    // renaming a case can change whether its points are tested.
    if (c.offset >= 0 && c.offset < c.data.size() && std::strstr(c.name, "point count") == nullptr)
      continue;  // a points record reads only the count and coordinates
    EXPECT_FALSE(load.ReadPointsRecord(c.offset, points));
    EXPECT_EQ(points->GetNumberOfPoints(), 0);
  }

  // A volume whose point count is not that of its dimensions, or whose scalars run past the
  // data, allocates nothing.
  vtkNew<vtkImageData> volume;
  // 4 * 4 * 4 = 64 points of 4 bytes, so the record is 76 + 256 = 332 bytes long.
  volume->SetDimensions(4, 4, 4);
  volume->AllocateScalars(VTK_FLOAT, 1);
  xSaveProject image("/nowhere", "p", 3);
  image.AppendImage(volume);
  QByteArray bytes = image.GetData();
  QByteArray wrongCount = bytes;
  const std::int32_t huge = 1 << 30;
  // The point count is an int32 at offset 72 of the header; 2^30 disagrees with the 64 points of
  // the dimensions.
  std::memcpy(wrongCount.data() + 72, &huge, 4);
  QByteArray wrongDims = bytes;
  // The three int32 dimensions start at offset 48. With the first at 2^30 the product is 2^34,
  // which wraps to 0 in 32 bits, so it has to be formed in a wider type to be compared.
  std::memcpy(wrongDims.data() + 48, &huge, 4);
  QByteArray unknownType = bytes;
  const std::int32_t nonsense = 999;
  // The scalar type follows the dimensions, at 48 + 3 * 4 = 60.
  std::memcpy(unknownType.data() + 60, &nonsense, 4);
  // The last case lacks a single float: 252 bytes of voxels where the header calls for 256.
  for (const QByteArray& broken : {wrongCount, wrongDims, unknownType, bytes.left(bytes.size() - 4)}) {
    xLoadProject load("/nowhere", "p", 3);
    load.SetDataBytes(broken);
    vtkNew<vtkImageData> read;
    EXPECT_FALSE(load.ReadImageRecord(0, read));
    EXPECT_EQ(read->GetPointData()->GetScalars(), nullptr);
  }
}

// Makes an element whose "Size" and base64 text are chosen independently, so that they can
// contradict each other. A null size leaves the attribute out.
QDomElement Array(QDomDocument& doc, const QString& size, const QByteArray& values) {
  QDomElement root = doc.createElement("R");
  doc.appendChild(root);
  QDomElement e = doc.createElement("A");
  if (!size.isNull()) e.setAttribute("Size", size);
  e.appendChild(doc.createTextNode(QString::fromLatin1(values.toBase64())));
  root.appendChild(e);
  return e;
}

TEST(ProjectElements, ArrayElementsAndSizesTheTextDoesNotBack) {
  QDomDocument doc;
  QDomElement root = doc.createElement("R");
  doc.appendChild(root);
  // A negative value and one beyond 16 bits, so that a loss of sign or width would show.
  const std::int32_t values[3] = {7, -1, 1 << 20};
  const QDomElement written = xSerialize::WriteArray32(doc, root, "Selected", values, 3);
  EXPECT_EQ(written.attribute("Size"), QString("3"));
  // The text is the base64 of the raw 12 bytes in memory order, not a list of numbers.
  EXPECT_EQ(written.text(), QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(values), 12).toBase64()));
  std::vector<std::int32_t> read;
  ASSERT_TRUE(xSerialize::ReadIntArray(written, read));
  EXPECT_EQ(read, std::vector<std::int32_t>({7, -1, 1 << 20}));

  const QByteArray twelve(reinterpret_cast<const char*>(values), 12);
  // In turn: no size, a negative one, one element more than the 12 bytes hold, a size whose
  // product with 4 leaves the 32 bit range, and no number at all.
  for (const QString& size : {QString(), QString("-1"), QString("4"), QString("2147483647"), QString("x")}) {
    SCOPED_TRACE(size.toStdString());
    QDomDocument other;
    // The 42 is a marker: a refused read must neither clear nor resize the target.
    std::vector<std::int32_t> kept = {42};
    EXPECT_FALSE(xSerialize::ReadIntArray(Array(other, size, twelve), kept));
    EXPECT_EQ(kept, std::vector<std::int32_t>({42}));
  }
  // More text than room: only the room is filled.
  std::int32_t one[2] = {0, 99};
  QDomDocument other;
  // The answer is the decoded length, 12, not the 4 bytes that were copied, so a caller can tell
  // that there was more. The 99 behind the room shows that nothing was written past it.
  EXPECT_EQ(xSerialize::ReadBase64Bytes(Array(other, "3", twelve), one, 4), 12);
  EXPECT_EQ(one[0], 7);
  EXPECT_EQ(one[1], 99);
  // A member read takes exactly its own bytes: more text than the member holds fails it.
  std::int32_t member = 5;
  // One element of 4 bytes is asked for: 12 bytes are too many, 2 too few, and only exactly 4 are
  // taken.
  EXPECT_FALSE(xSerialize::ReadValues(Array(other, "1", twelve), &member, 1, 4));
  EXPECT_FALSE(xSerialize::ReadValues(Array(other, "1", twelve.left(2)), &member, 1, 4));
  EXPECT_TRUE(xSerialize::ReadValues(Array(other, "1", twelve.left(4)), &member, 1, 4));
  EXPECT_EQ(member, 7);
}

TEST(ProjectElements, InlineMeshTransformMapAndStrings) {
  QDomDocument doc;
  QDomElement root = doc.createElement("R");
  doc.appendChild(root);
  const QDomElement mesh = WriteMeshElement(doc, root, "Mesh", Square());
  vtkNew<vtkTransform> transform;
  transform->Translate(1, 2, 3);
  transform->RotateZ(30);
  WriteTransformElement(doc, root, "Transform", transform);
  WriteIntMapElement(doc, root, "Tooth", {{11, 3}, {-2, 5}});
  // An empty map leaves no trace in the XML, neither the entries nor the container, whose tag is
  // the name with an "s" added.
  WriteIntMapElement(doc, root, "Empty", {});
  WriteBase64StringElement(doc, root, "Name", QString::fromUtf8("Krone 11 \xc3\xa4"));
  // With nothing to write the encoder answers the parent it was given instead of a new element.
  EXPECT_EQ(WriteMeshElement(doc, root, "None", vtkNew<vtkPolyData>()), root);

  // Read back from the text, with comments and text between the children.
  QString xml = doc.toString(1);
  // Puts a comment and loose text in front of the faces, so a reader that takes the next sibling
  // node for the next element would fail.
  xml.replace("<Faces", "<!-- note -->text<Faces");
  QDomDocument back;
  ASSERT_TRUE(back.setContent(xml));
  const QDomElement r = back.documentElement();
  EXPECT_TRUE(r.firstChildElement("Empty").isNull());
  EXPECT_TRUE(r.firstChildElement("Emptys").isNull());

  vtkNew<vtkPolyData> readMesh;
  ASSERT_TRUE(ReadMeshElement(r.firstChildElement("Mesh"), readMesh));
  EXPECT_EQ(readMesh->GetNumberOfPoints(), 4);
  EXPECT_EQ(readMesh->GetNumberOfPolys(), 2);

  vtkNew<vtkTransform> readTransform;
  ASSERT_TRUE(ReadTransformElement(r.firstChildElement("Transform"), readTransform));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(readTransform->GetMatrix()->GetElement(i, j), transform->GetMatrix()->GetElement(i, j));

  std::map<std::int32_t, std::int32_t> map;
  const QDomElement teeth = r.firstChildElement("Tooths");
  EXPECT_EQ(teeth.attribute("Count"), QString("2"));
  EXPECT_TRUE(ForEachChildElement(teeth, [&map](QDomElement& e) { return ReadIntMapEntry(e, map); }));
  EXPECT_EQ(map, (std::map<std::int32_t, std::int32_t>{{-2, 5}, {11, 3}}));
  // An entry whose key is missing or no number is left out, not filed under key 0.
  for (const char* key : {"", "x"}) {
    // The clone is detached from the document, so the damaged key does not reach the entries under
    // teeth. An empty key in the list stands for a removed attribute.
    QDomElement entry = teeth.firstChildElement().cloneNode().toElement();
    if (*key) entry.setAttribute("Key", key); else entry.removeAttribute("Key");
    // A skipped entry still answers true. QString::toInt gives 0 on failure, so without a check of
    // its success the value would land under key 0.
    EXPECT_TRUE(ReadIntMapEntry(entry, map));
    EXPECT_EQ(map.count(0), 0u) << "key '" << key << "'";
  }

  QString name;
  ASSERT_TRUE(ReadBase64String(r.firstChildElement("Name"), name));
  EXPECT_EQ(name, QString::fromUtf8("Krone 11 \xc3\xa4"));

  // A face count the text does not hold is refused, the mesh unchanged.
  QDomElement faces = r.firstChildElement("Mesh").firstChildElement("Faces");
  // The handle shares its node with the document, so the change is seen by the read through the
  // "Mesh" element below.
  faces.setAttribute("NumberOfFaces", "1000000000");
  vtkNew<vtkPolyData> untouched;
  EXPECT_FALSE(ReadMeshElement(r.firstChildElement("Mesh"), untouched));
  // The points of this element are still sound, so they must not be handed to the mesh before the
  // faces have been checked.
  EXPECT_EQ(untouched->GetNumberOfPoints(), 0);
}

TEST(ProjectElements, PicturesAndTheFilePair) {
  xSaveProject save("/projects/case", "scan", 7);
  QImage picture(4, 3, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QDomDocument doc;
  QDomElement root = doc.createElement("R");
  doc.appendChild(root);
  const QDomElement png = WritePngElement(doc, root, "Picture", picture, &save);
  // The PNG bytes go into the binary data as a byte record, 8 bytes of length and then the
  // picture, while the XML element carries the byte count. Reading it therefore needs the loader
  // as well as the element.
  EXPECT_EQ(png.attribute("ByteCount").toLongLong() + 8, save.GetDataOffset());
  QImage read;
  const xLoadProject load = Loaded(save);
  ASSERT_TRUE(ReadPngElement(png, read, &load));
  EXPECT_EQ(read.size(), QSize(4, 3));
  EXPECT_EQ(read.pixelColor(1, 1), QColor(Qt::red));

  EXPECT_EQ(save.ProjectFilePath(), QString("/projects/case/scan.mpr"));
  // A name given here replaces the project's own; the folder and the extension of kind 7 stay.
  EXPECT_EQ(save.DataFilePath("other"), QString("/projects/case/other.mbd"));
  // Each kind has its own pair of extensions; a kind outside the list, here 1, answers ".error"
  // for both.
  const struct {
    int kind;
    const char *project, *data;
  } kinds[] = {{3, ".vnpr", ".vnbd"}, {4, ".bspr", ".bsbd"}, {5, ".tspr", ".tsbd"},
               {7, ".mpr", ".mbd"},   {8, ".cspr", ".csbd"}, {1, ".error", ".error"}};
  for (const auto& k : kinds) {
    EXPECT_EQ(xLoadSaveProject::ProjectExtension(k.kind), QString(k.project));
    EXPECT_EQ(xLoadSaveProject::DataExtension(k.kind), QString(k.data));
  }
  QString name = "a<b>c:d\"e|f?g!h*i\\j/k l";
  // Works in place and puts one underscore for each of the ten reserved characters, so the length
  // stays the same; the space is kept.
  SanitizeFileName(name);
  EXPECT_EQ(name, QString("a_b_c_d_e_f_g_h_i_j_k l"));
}

TEST(ProjectElements, RenamingAndRemovingThePairGoOnAfterAFirstFailure) {
  QTemporaryDir folder;
  const xSaveProject entry(folder.path() + "/", "Bar 1", 8);  // a trailing separator is dropped
  EXPECT_EQ(entry.ProjectFilePath(), folder.path() + "/Bar 1.cspr");
  QFile project(entry.ProjectFilePath());
  ASSERT_TRUE(project.open(QIODevice::WriteOnly));
  project.close();
  // No data file: the rename reports the failure but still moves the project file.
  EXPECT_FALSE(entry.RenameFiles("Bar 2"));
  EXPECT_TRUE(QFile::exists(folder.filePath("Bar 2.cspr")));
  // The const entry still names the old pair, so the files are reached under their new name
  // through a new object.
  const xSaveProject renamed(folder.path(), "Bar 2", 8);
  // The missing data file makes the answer false, yet the project file has to be gone afterwards.
  EXPECT_FALSE(renamed.RemoveFiles());
  EXPECT_FALSE(QFile::exists(folder.filePath("Bar 2.cspr")));
  // Creates both files empty. Each QFile closes at the end of its round, which matters on Windows,
  // where an open file may refuse to be removed.
  for (const QString& path : {renamed.DataFilePath(), renamed.ProjectFilePath()}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(renamed.RemoveFiles());
}

}  // namespace
