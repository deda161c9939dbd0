// STL reading and writing: kind detection at the 5 % mark, ASCII vertex lines, binary data that
// is shorter than its stated count, the point merge after either kind, and the binary records.

#include "xStlFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Tri = std::array<std::array<float, 3>, 3>;

// Builds a binary STL in memory: 80 header bytes, a 4 byte count, then 50 bytes per triangle (12
// for the normal, 36 for the corners, 2 attribute bytes). Two triangles give 84 + 100 = 184 bytes.
// A keep of zero or more cuts the result to that length, while the count still states all
// triangles.
QByteArray Binary(const std::vector<Tri>& triangles, qint64 keep = -1) {
  QByteArray bytes(80, '\0');  // not text, so even a cut header is binary by its content
  const auto count = static_cast<std::uint32_t>(triangles.size());
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (const Tri& t : triangles) {
    const float normal[3] = {0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(normal), 12);
    bytes.append(reinterpret_cast<const char*>(t.data()), 36);
    bytes.append(2, '\0');
  }
  if (keep >= 0) bytes.truncate(static_cast<int>(keep));
  return bytes;
}

// Each facet carries the same normal whatever its corners are. Its "facet normal 0 0 1" line has
// one word too many to pass for a vertex line, so only the three vertex lines of a facet add
// points.
QByteArray Ascii(const std::vector<Tri>& triangles) {
  QByteArray text = "solid part\n";
  for (const Tri& t : triangles) {
    text += "  facet normal 0 0 1\n    outer loop\n";
    for (const auto& p : t)
      text += "      vertex " + QByteArray::number(p[0]) + " " + QByteArray::number(p[1]) + " " +
              QByteArray::number(p[2]) + "\n";
    text += "    endloop\n  endfacet\n";
  }
  return text + "endsolid part\n";
}

struct Counts {
  vtkIdType points, triangles;
};

// Parses into the caller's mesh if one is given, so that its earlier content can matter, otherwise
// into a fresh empty one that lives until the counts are taken.
Counts Parse(const QByteArray& bytes, vtkPolyData* mesh = nullptr) {
  vtkNew<vtkPolyData> own;
  if (!mesh) mesh = own;
  ParseStl(bytes, mesh);
  return {mesh->GetNumberOfPoints(), mesh->GetPolys() ? mesh->GetPolys()->GetNumberOfCells() : 0};
}

const Tri kA = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
const Tri kB = {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};  // shares the edge (1,0,0)-(0,1,0) with kA
// All corners coincide, so the merge leaves one point and no triangle: with kA and kB that makes 4
// + 1 = 5 points but still 2 triangles.
const Tri kFlat = {{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}};

// Both encodings of the same triangles must end in equal counts. For the shared edge, six corners
// are read and two of them repeat earlier ones, which leaves four points.
TEST(ParseStl, AsciiAndBinaryGiveTheSameMergedMesh) {
  const struct {
    const char* name;
    std::vector<Tri> triangles;
    Counts expected;
  } cases[] = {
      {"one facet", {kA}, {3, 1}},
      {"shared edge", {kA, kB}, {4, 2}},
      {"coinciding corners dropped", {kA, kB, kFlat}, {5, 2}},
  };
  for (const auto& c : cases) {
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? " binary" : " ascii"));
      const Counts got = Parse(binary ? Binary(c.triangles) : Ascii(c.triangles));
      EXPECT_EQ(got.points, c.expected.points);
      EXPECT_EQ(got.triangles, c.expected.triangles);
    }
  }
  vtkNew<vtkPolyData> mesh;
  ParseStl(Ascii({kA}), mesh);
  // This text is shorter than the 256 bytes looked at for the kind, so the detection must also
  // cope with less data than that.
  ASSERT_LT(Ascii({kA}).size(), 256);
  EXPECT_EQ(mesh->GetPoints()->GetDataType(), VTK_FLOAT);
}

// Any line of one word and three numbers counts as a vertex, and each three vertices make a
// triangle. Of five vertices the last two stay as points without a triangle. Among the malformed
// lines, "1 zero 0" and "1 0" are dropped, while a carriage return, signs and an exponent are
// accepted, so three vertices remain.
TEST(ParseStl, AsciiVertexLines) {
  const struct {
    const char* name;
    QByteArray text;
    Counts expected;
  } cases[] = {
      // A "solid" line whose name is three numbers is a vertex like any other.
      {"numeric solid name", "solid 0 0 0\nv 1 0 0\nv 0 1 0\n", {3, 1}},
      {"left-over vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 9 9 9\nv 8 8 8\n", {5, 1}},
      {"malformed lines skipped", "v 0 0 0\nv 1 zero 0\nv 1 0\nv 1 0 0\r\nv -0 +1 0e0\n", {3, 1}},
      {"empty", "", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Counts got = Parse(c.text);
    EXPECT_EQ(got.points, c.expected.points);
    EXPECT_EQ(got.triangles, c.expected.triangles);
  }
}

TEST(ParseStl, FivePercentOfTheFirst256BytesNotTextMakesItBinary) {
  // 12 non-text bytes of 256 stay below 5 %: read as text (one vertex line after them);
  // 13 are binary, and as binary these bytes state more triangles than they hold.
  for (const int nonText : {12, 13}) {
    SCOPED_TRACE(nonText);
    QByteArray bytes(256, ' ');
    // 12 of 256 is 4.7 % and 13 is 5.1 %. The bytes start at 100, behind the header and the count,
    // so the count field keeps its four spaces, which read as 538976288 triangles.
    for (int i = 0; i < nonText; ++i) bytes[100 + i] = '\x01';
    bytes += "\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    vtkNew<vtkPolyData> mesh;
    vtkNew<vtkPoints> before;
    // A marker point: if it is still the only one after parsing, the mesh was left alone.
    before->InsertNextPoint(7, 7, 7);
    mesh->SetPoints(before);
    ParseStl(bytes, mesh);
    EXPECT_EQ(mesh->GetNumberOfPoints(), nonText == 12 ? 3 : 1);
  }
}

TEST(ParseStl, BinaryShorterThanItsCountLeavesTheMeshUnchanged) {
  const QByteArray whole = Binary({kA, kB});
  QByteArray huge = whole;
  const std::uint32_t lie = 0xffffffffu;
  // The count sits right behind the 80 byte header. At 50 bytes a record this one needs more than
  // 32 bits for the total size, so a size check in 32 bits would wrap round.
  std::memcpy(huge.data() + 80, &lie, 4);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"no count", Binary({}, 83)},
      {"header only", Binary({kA}, 80)},
      {"last record cut", whole.left(whole.size() - 1)},
      {"count beyond the data", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkPolyData> mesh;
    ParseStl(Binary({kA}), mesh);
    // Comparing the pointer as well shows that the points were not swapped for an equal new set.
    vtkPoints* kept = mesh->GetPoints();
    ParseStl(c.bytes, mesh);
    EXPECT_EQ(mesh->GetPoints(), kept);
    EXPECT_EQ(mesh->GetNumberOfPoints(), 3);
    EXPECT_EQ(mesh->GetNumberOfCells(), 1);
  }
  EXPECT_EQ(Parse(Binary({})).triangles, 0) << "84 bytes stating no triangles are a valid file";
}

TEST(ReadStlFile, ReadsAFileAndLeavesTheMeshForAnythingElse) {
  QTemporaryDir folder;
  const QString path = folder.filePath("part.stl");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Ascii({kA, kB}));
  // Closing flushes the buffered bytes to disk, so the reader sees the whole file.
  file.close();
  vtkNew<vtkPolyData> mesh;
  ReadStlFile(path, mesh);
  EXPECT_EQ(mesh->GetNumberOfCells(), 2);
  // A missing file and a folder given as a file must both leave the two triangles already read.
  for (const QString& other : {folder.filePath("missing.stl"), folder.path()}) {
    ReadStlFile(other, mesh);
    EXPECT_EQ(mesh->GetNumberOfCells(), 2) << other.toStdString();
  }
}

TEST(WriteBinaryStl, RecordsAndTheirNormals) {
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  // Point 3 lies on the line through points 0 and 1, so the second cell has no area. The first has
  // edges (2, 0, 0) and (0, 3, 0), whose cross product (0, 0, 6) becomes the unit normal (0, 0,
  // 1).
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {4, 0, 0}})
    points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> cells;
  cells->InsertNextCell({0, 1, 2});
  cells->InsertNextCell({0, 1, 3});  // collinear: the zero normal
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  QByteArray bytes;
  WriteBinaryStl(mesh, bytes);
  ASSERT_EQ(bytes.size(), 84 + 2 * 50);
  EXPECT_EQ(bytes.left(80), QByteArray("Tarvelonix (Binary STL)").leftJustified(80, ' '));
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.constData() + 80, 4);
  EXPECT_EQ(count, 2u);
  // Twelve floats are a record's normal followed by its three corners. The second record starts at
  // 84 + 50 = 134, its float 9 is the x of the third corner, and the first record's attribute
  // bytes are at 84 + 48 = 132.
  float first[12], second[12];
  std::memcpy(first, bytes.constData() + 84, 48);
  std::memcpy(second, bytes.constData() + 134, 48);
  EXPECT_EQ(std::vector<float>(first, first + 6), std::vector<float>({0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(std::vector<float>(second, second + 3), std::vector<float>({0, 0, 0}));
  EXPECT_EQ(second[9], 4.0f);
  EXPECT_EQ(bytes.mid(132, 2), QByteArray(2, '\0'));

  // Points without cells, an empty mesh and a null mesh write nothing, not even a header, and keep
  // what the buffer held.
  QByteArray untouched = "kept";
  vtkNew<vtkPolyData> noCells;
  noCells->SetPoints(points);
  WriteBinaryStl(noCells, untouched);
  vtkNew<vtkPolyData> nothing;
  WriteBinaryStl(nothing, untouched);
  WriteBinaryStl(nullptr, untouched);
  EXPECT_EQ(untouched, QByteArray("kept"));
}

TEST(WriteBinaryStl, ACubeComesBackWithEightPointsAndTwelveTriangles) {
  vtkNew<vtkCubeSource> cube;  // 24 points (one per face corner), 6 quads
  cube->Update();
  QByteArray bytes;
  // Each quad is split in two, giving 12 records. Reading them back merges the 36 corners by
  // position, so the cube's 24 points come down to 8.
  WriteBinaryStl(cube->GetOutput(), bytes);
  ASSERT_EQ(bytes.size(), 84 + 12 * 50);
  const Counts got = Parse(bytes);
  EXPECT_EQ(got.points, 8);
  EXPECT_EQ(got.triangles, 12);
}

}  // namespace
