// The OFF reader on small files of both forms: what a good file reads to, how the field
// separators and line ends may vary, and a table of damaged files that must be refused with a
// message and without a mesh (nor an STL file written for them).

#include "TOffMeshReader.h"
#include "MeshFaces.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A binary OFF file: header, counts, float coordinates, then per face a 16-bit count and 32-bit
// indices.
class BinaryOff {
 public:
  // The counts are written as given and never matched against what is appended later, which lets a
  // test declare more than it supplies. The header takes 11 bytes and the counts 12, so
  // coordinates start at byte 23.
  BinaryOff(int32_t vertices, int32_t faces, int32_t edges = 0) {
    bytes.append("OFF BINARY\n");
    Int(vertices);
    Int(faces);
    Int(edges);
  }
  // Copies the float's bits into an integer and writes them lowest byte first, so the file is the
  // same whatever the byte order of the host. NaN and infinity pass through unchanged.
  BinaryOff& Vertex(float x, float y, float z) {
    for (float v : {x, y, z}) {
      uint32_t word;
      std::memcpy(&word, &v, 4);
      for (int i = 0; i < 4; ++i) bytes.append(char((word >> (8 * i)) & 0xff));
    }
    return *this;
  }
  // A negative count stands for the real number of ids. Any other value is written in its place,
  // so a face can claim 60000 corners and hold three.
  BinaryOff& Face(std::vector<int32_t> ids, int count = -1) {
    const uint16_t n = uint16_t(count < 0 ? int(ids.size()) : count);
    bytes.append(char(n & 0xff));
    bytes.append(char(n >> 8));
    for (int32_t id : ids) Int(id);
    return *this;
  }
  // A face as Geomview and OpenMesh write it: a 32-bit count.
  BinaryOff& StandardFace(std::vector<int32_t> ids) {
    Int(int32_t(ids.size()));
    for (int32_t id : ids) Int(id);
    return *this;
  }
  BinaryOff& Int(int32_t value) {
    // The cast to unsigned gives negative values a defined bit pattern: -2 becomes the bytes fe ff
    // ff ff.
    for (int i = 0; i < 4; ++i) bytes.append(char((uint32_t(value) >> (8 * i)) & 0xff));
    return *this;
  }
  QByteArray bytes;
};

// The unit square as two triangles, text form, with a fan of separators.
const char* const kSquare =
    "OFF\n"
    "4 2 0\n"
    "0 0 0\n"
    "1 0 0\n"
    "1 1 0\n"
    "0 1 0\n"
    "3 0 1 2\n"
    "3 0 2 3\n";

// Returns plain vectors so that gtest can compare and print them. The comparison is exact, which
// suits coordinates such as 0, 0.5 and 1 that a float holds without rounding.
std::vector<std::vector<double>> Points(vtkPolyData* mesh) {
  std::vector<std::vector<double>> out;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    out.push_back({p[0], p[1], p[2]});
  }
  return out;
}

using meshtest::Faces;

TEST(OffMeshReader, ReadsTheTextForm) {
  const TOffMeshReader reader = TOffMeshReader::FromBytes(kSquare);
  // A refused file has a null mesh, so validity is asserted before GetPolyData is used.
  ASSERT_TRUE(reader.IsValid()) << reader.GetError().toStdString();
  EXPECT_TRUE(reader.GetError().isEmpty());
  const std::vector<std::vector<double>> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(Points(reader.GetPolyData()), points);
  const std::vector<std::vector<vtkIdType>> faces{{0, 1, 2}, {0, 2, 3}};
  EXPECT_EQ(Faces(reader.GetPolyData()), faces);
}

// Files that differ from kSquare only in how fields and lines are separated, in comments, in
// colour fields the reader passes over, or in where the counts stand, read to the same mesh.
TEST(OffMeshReader, SeparatorsAndExtrasReadAsTheSameMesh) {
  const TOffMeshReader plain = TOffMeshReader::FromBytes(kSquare);
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"double blanks", "OFF\n4  2  0\n0  0  0\n1  0  0\n1  1  0\n0  1  0\n3  0  1  2\n3  0  2  3\n"},
      {"tabs", "OFF\n4 2 0\n\t0\t0\t0\n\t1\t0\t0\n\t1 1 0\n\t0 1 0\n3\t0\t1\t2\n3\t0\t2\t3\n"},
      {"CR LF", "OFF\r\n4 2 0\r\n0 0 0\r\n1 0 0\r\n1 1 0\r\n0 1 0\r\n3 0 1 2\r\n3 0 2 3\r\n"},
      {"no last line end", "OFF\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3"},
      {"comments, blank lines",
       "OFF\n# made by hand\n4 2 0\n\n0 0 0\n1 0 0 # corner\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3\n"},
      {"counts on the header line", "OFF 4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3\n"},
      {"face colours", "OFF\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2 255 0 0\n3 0 2 3 0 255 0\n"},
      {"number forms", "OFF\n4 2 0\n0.0 -0 +0\n1e0 0 0\n1.000 1 0\n0 1E0 0\n3 0 1 2\n3 0 2 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TOffMeshReader reader = TOffMeshReader::FromBytes(c.text);
    ASSERT_TRUE(reader.IsValid()) << reader.GetError().toStdString();
    // Compared as numbers, so the "-0" among the number forms equals the plain 0.
    EXPECT_EQ(Points(reader.GetPolyData()), Points(plain.GetPolyData()));
    EXPECT_EQ(Faces(reader.GetPolyData()), Faces(plain.GetPolyData()));
  }
}

TEST(OffMeshReader, ReadsTheBinaryForm) {
  BinaryOff file(4, 2);
  file.Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(1, 1, 0).Vertex(0, 1, 0.5f);
  // A face of four corners stays one polygon with its corners in file order; it is not cut into
  // triangles.
  file.Face({0, 1, 2}).Face({0, 2, 3, 1});
  const TOffMeshReader reader = TOffMeshReader::FromBytes(file.bytes);
  ASSERT_TRUE(reader.IsValid()) << reader.GetError().toStdString();
  const std::vector<std::vector<double>> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5}};
  EXPECT_EQ(Points(reader.GetPolyData()), points);
  const std::vector<std::vector<vtkIdType>> faces{{0, 1, 2}, {0, 2, 3, 1}};
  EXPECT_EQ(Faces(reader.GetPolyData()), faces);

  // The same faces with 32-bit counts, as OpenMesh writes them.
  BinaryOff standard(4, 2);
  standard.Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(1, 1, 0).Vertex(0, 1, 0.5f);
  standard.StandardFace({0, 1, 2}).StandardFace({0, 2, 3, 1});
  // Nothing in the header tells the two count widths apart, so the reader must find out from the
  // face data. Taken as 16-bit, the first face here would have count 3 and then the indices 0 and
  // 65536, since the fields are two bytes off, and 65536 is out of range for four vertices.
  const TOffMeshReader both = TOffMeshReader::FromBytes(standard.bytes);
  ASSERT_TRUE(both.IsValid()) << both.GetError().toStdString();
  EXPECT_EQ(Points(both.GetPolyData()), points);
  EXPECT_EQ(Faces(both.GetPolyData()), faces);
}

// Each case breaks one thing in an otherwise plain file. Refusal must leave no mesh, give a
// message, and set HasInvalidCoordinates just for coordinates that are numbers in form but not
// finite as floats: 1e300 counts as such, the letter x does not.
TEST(OffMeshReader, RefusesDamagedFiles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A sound one-triangle file whose last z is free, used with NaN and infinity, and with 0 as the
  // source of the truncated cases.
  auto triangle = [](float z) {
    BinaryOff f(3, 1);
    f.Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, z).Face({0, 1, 2});
    return f.bytes;
  };
  // Taken by value because the chained calls return a reference to a temporary; the bytes are
  // copied out before it goes away.
  auto binary = [](BinaryOff f) { return f.bytes; };
  // The truncated cases are cut to measure. Vertices take 36 bytes from byte 23, so left(23 + 30)
  // ends inside the third one. Dropping the last 2 of 73 bytes removes just the zero upper half of
  // index 2, so a reader that filled the gap with zeros would still see a valid face; the length
  // itself has to be checked.
  const struct {
    const char* name;
    QByteArray bytes;
    bool invalidCoordinates;
  } cases[] = {
      {"empty", QByteArray(), false},
      {"other header OFX", "OFX\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", false},
      {"COFF", "COFF\n3 1 0\n0 0 0 1 1 1 1\n1 0 0 1 1 1 1\n0 1 0 1 1 1 1\n3 0 1 2\n", false},
      {"STL", "solid x\nendsolid x\n", false},
      {"text NaN", "OFF\n3 1 0\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n", true},
      {"text infinity", "OFF\n3 1 0\n0 0 0\n1 inf 0\n0 1 0\n3 0 1 2\n", true},
      {"text beyond float", "OFF\n3 1 0\n0 0 0\n1 1e300 0\n0 1 0\n3 0 1 2\n", true},
      {"text field not a number", "OFF\n3 1 0\n0 0 0\n1 x 0\n0 1 0\n3 0 1 2\n", false},
      {"text two coordinates", "OFF\n3 1 0\n0 0 0\n1 0\n0 1 0\n3 0 1 2\n", false},
      {"text counts missing", "OFF\n", false},
      {"text counts not numbers", "OFF\nthree 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", false},
      {"text negative vertex count", "OFF\n-3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", false},
      {"text negative face count", "OFF\n3 -1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", false},
      {"text huge counts", "OFF\n2000000000 2000000000 0\n0 0 0\n", false},
      {"text truncated in vertices", "OFF\n4 1 0\n0 0 0\n1 0 0\n0 1 0\n", false},
      {"text truncated in faces", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", false},
      {"text index too large", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", false},
      {"text negative index", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n", false},
      {"text face shorter than its count", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n", false},
      {"text face of two vertices", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n", false},
      {"text no faces", "OFF\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n", false},
      {"binary NaN", triangle(nan), true},
      {"binary infinity", triangle(inf), true},
      {"binary header only", QByteArray("OFF BINARY\n"), false},
      {"binary negative vertex count", binary(BinaryOff(-1, 1)), false},
      {"binary negative face count", binary(BinaryOff(3, -1).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0)), false},
      {"binary huge vertex count", binary(BinaryOff(0x7fffffff, 1).Vertex(0, 0, 0)), false},
      {"binary huge face count",
       binary(BinaryOff(3, 0x7fffffff).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0).Face({0, 1, 2})),
       false},
      {"binary truncated in vertices", triangle(0).left(23 + 30), false},
      {"binary truncated in a face", triangle(0).left(triangle(0).size() - 2), false},
      {"binary face count past the end",
       binary(BinaryOff(3, 1).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0).Face({0, 1, 2}, 60000)),
       false},
      {"binary index too large",
       binary(BinaryOff(3, 1).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0).Face({0, 1, 3})), false},
      {"binary negative index",
       binary(BinaryOff(3, 1).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0).Face({0, -7, 2})), false},
      {"binary no faces", binary(BinaryOff(3, 0).Vertex(0, 0, 0).Vertex(1, 0, 0).Vertex(0, 1, 0)), false},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Not const, unlike most readers here, because WriteSTL is called on it below and may change
    // its error message.
    TOffMeshReader reader = TOffMeshReader::FromBytes(c.bytes, "bad.off");
    EXPECT_FALSE(reader.IsValid());
    EXPECT_EQ(reader.GetPolyData(), nullptr);
    EXPECT_FALSE(reader.GetError().isEmpty());
    EXPECT_EQ(reader.HasInvalidCoordinates(), c.invalidCoordinates);
    if (c.invalidCoordinates) {
      EXPECT_EQ(reader.GetError(), "Invalid vertices coordinates.");
    }
    // No placeholder triangle stands in for a refused file.
    const QString stl = dir.filePath("bad.stl");
    // The path is the same for all cases, so a file written by one would also fail the cases after
    // it.
    EXPECT_FALSE(reader.WriteSTL(stl));
    EXPECT_FALSE(QFile::exists(stl));
  }
}

TEST(OffMeshReader, WritesTheMeshAsBinaryStl) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A non-ASCII name: the file is written under the name it is given.
  const QString stl = dir.filePath(QString::fromUtf8("quadrat-\xc3\xa4.stl"));
  TOffMeshReader reader = TOffMeshReader::FromBytes(kSquare);
  ASSERT_TRUE(reader.WriteSTL(stl)) << reader.GetError().toStdString();
  QFile file(stl);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle: 84 + 100 = 184.
  ASSERT_EQ(bytes.size(), 84 + 2 * 50);  // binary: header, count, two triangles
  // Byte 80 is the lowest byte of the little-endian triangle count.
  EXPECT_EQ(uint8_t(bytes[80]), 2);

  vtkNew<vtkSTLReader> back;
  // VTK takes the file name as a char pointer, so the non-ASCII name is first encoded the way Qt
  // encodes it for the file system.
  const QByteArray name = QFile::encodeName(stl);
  back->SetFileName(name.constData());
  back->Update();
  EXPECT_EQ(back->GetOutput()->GetNumberOfCells(), 2);

  // The mesh is still good, so this failure comes from writing alone: a missing folder is not
  // created, and the reader's error is set after the fact.
  EXPECT_FALSE(reader.WriteSTL(dir.filePath("no-such-folder/x.stl")));
  EXPECT_FALSE(reader.GetError().isEmpty());
}

TEST(OffMeshReader, ReadsFromAFileAndReportsAMissingOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("square.off");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kSquare);
  // Closing flushes Qt's buffer; until then the reader could find the file short.
  file.close();
  EXPECT_TRUE(TOffMeshReader(path).IsValid());
  const TOffMeshReader missing(dir.filePath("missing.off"));
  EXPECT_FALSE(missing.IsValid());
  // The message names the file that could not be read.
  EXPECT_TRUE(missing.GetError().contains("missing.off"));
}

TEST(OffMeshReader, ReadInt32IsLittleEndianAndZeroPastTheEnd) {
  // The count fields serve as plain test values here. A negative face count is refused as a mesh,
  // yet ReadInt32 must still reach the bytes.
  BinaryOff file(0x01020304, -2);
  const TOffMeshReader reader = TOffMeshReader::FromBytes(file.bytes);
  // The length of the header line, where the vertex count begins.
  qint64 position = 11;
  EXPECT_EQ(reader.ReadInt32(position), 0x01020304);
  EXPECT_EQ(reader.ReadInt32(position), -2);
  // Two reads of four bytes each move the position from 11 to 19.
  EXPECT_EQ(position, 19);
  position = file.bytes.size() - 2;  // two bytes of the edge count (0), two past the end
  EXPECT_EQ(reader.ReadInt32(position), 0);
  // A start before the data reads as zero as well, and the position still moves on by four, from
  // -4 to 0.
  position = -4;
  EXPECT_EQ(reader.ReadInt32(position), 0);
  EXPECT_EQ(position, 0);
}

}  // namespace
