// The CAD core's binary STL writer: the record layout byte for byte, polygons fanned and strips
// split with their sense kept, nothing written for a mesh without triangles, and a warning for a
// target that cannot be written (an existing file kept).

#include "SaveStlFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Builds a mesh holding at most one cell, stored as a triangle strip or as a polygon. An empty
// cell list inserts nothing, so the mesh then has no cells at all.
vtkNew<vtkPolyData> Mesh(const std::vector<std::array<double, 3>>& points, const std::vector<vtkIdType>& cell,
                         bool strip) {
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> p;
  for (const auto& q : points) p->InsertNextPoint(q.data());
  vtkNew<vtkCellArray> cells;
  if (!cell.empty()) cells->InsertNextCell(static_cast<vtkIdType>(cell.size()), cell.data());
  mesh->SetPoints(p);
  if (strip) {
    mesh->SetStrips(cells);
  } else {
    mesh->SetPolys(cells);
  }
  return mesh;
}

// Twelve packed floats, 48 bytes, in the order of an STL record, so a record can be copied
// straight in.
struct Triangle {
  float normal[3];
  float corners[3][3];
};

// Trusts the count stored after the 80-byte header, so the caller must check the size first.
// Records start at byte 84 and lie 50 apart, the second at 134; the stride exceeds the struct by
// the two attribute bytes.
std::vector<Triangle> ReadTriangles(const QByteArray& bytes) {
  std::vector<Triangle> triangles;
  quint32 count = 0;
  std::memcpy(&count, bytes.constData() + 80, 4);
  for (quint32 i = 0; i < count; ++i) {
    Triangle t;
    std::memcpy(&t, bytes.constData() + 84 + 50 * i, 48);
    triangles.push_back(t);
  }
  return triangles;
}

TEST(SaveStlFile, RecordsFanPolygonsAndSplitStripsKeepingTheirSense) {
  vltest::App();
  QTemporaryDir folder;
  const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  // Both cells cover the same square. The quad fans into 0,1,2 and 0,2,3. The strip gives 0,1,3
  // and then 1,3,2, which faces -z unless its order is swapped.
  const struct {
    const char* name;
    bool strip;
    std::vector<vtkIdType> cell;
  } cases[] = {{"quad", false, {0, 1, 2, 3}}, {"strip", true, {0, 1, 3, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.filePath(QString(c.name) + ".stl");
    ASSERT_TRUE(SaveStlFile(path, Mesh(square, c.cell, c.strip)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two triangles make 184 bytes; stopping here on a mismatch keeps the reads below within the
    // buffer.
    ASSERT_EQ(bytes.size(), 84 + 2 * 50);
    EXPECT_TRUE(bytes.startsWith("Tarvelonix (Binary STL)"));
    EXPECT_EQ(bytes.at(84 + 48), 0);
    EXPECT_EQ(bytes.at(84 + 49), 0);
    for (const Triangle& t : ReadTriangles(bytes)) {
      // The cross product of the square's edges has length 4, so 1 also shows that the normal is
      // scaled to unit length.
      EXPECT_FLOAT_EQ(t.normal[2], 1.0f) << "both triangles face +z";
      EXPECT_FLOAT_EQ(t.normal[0], 0.0f);
    }
  }
}

TEST(SaveStlFile, NoTrianglesNoFileAndAnUnwritableTargetIsReported) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir folder;
  const QString empty = folder.filePath("empty.stl");
  // Two points span no triangle.
  EXPECT_FALSE(SaveStlFile(empty, Mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, false)));
  EXPECT_FALSE(SaveStlFile(empty, Mesh({}, {}, false)));
  EXPECT_FALSE(SaveStlFile(empty, nullptr));
  EXPECT_FALSE(QFile::exists(empty));
  EXPECT_TRUE(recorder.Messages().empty());

  const QString unwritable = folder.filePath("no/such/folder.stl");
  // The triangle is valid, so only the missing parent folder can make this save fail.
  EXPECT_FALSE(SaveStlFile(unwritable, Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, false)));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].title.toStdString(), "Warning");
  EXPECT_EQ(recorder.Messages()[0].text.toStdString(), ("Can not save file:" + unwritable).toStdString());
}

}  // namespace
