// The OFF reader against independent tools on a real scan: admesh rewrites Debian's head.stl
// (117,694 facets; admesh repairs it to 128,554) as a text OFF with tab-indented vertex lines;
// the reader must give the points and faces OpenMesh's reader gives for that file, the same mesh
// from the binary form of it, and an STL file that admesh measures as it measures its own STL
// rewrite of the mesh (facet count, extents, volume).

#include "TOffMeshReader.h"
#include "../../mesh/tests/MeshFaces.h"

// GCC 12 takes OpenMesh's default-constructed property vectors for uninitialised reads.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Core/System/omstream.hh>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

const char* const kHeadStl = "/usr/share/opencascade/data/stl/head.stl";

using PolyMesh = OpenMesh::PolyMesh_ArrayKernelT<>;

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// admesh's report without any repair: the facet count, the extents and the volume.
std::map<QString, double> AdmeshFigures(const QString& stl) {
  const QString report = RunTool("admesh", {"--no-check", stl});
  std::map<QString, double> figures;
  const QRegularExpression number(R"((Min|Max) ([XYZ]) = +(-?[0-9.]+))");
  for (auto it = number.globalMatch(report); it.hasNext();) {
    const auto m = it.next();
    figures[m.captured(1) + m.captured(2)] = m.captured(3).toDouble();
  }
  const auto facets = QRegularExpression(R"(Number of facets *: *([0-9]+))").match(report);
  const auto volume = QRegularExpression(R"(Volume *: *([0-9.]+))").match(report);
  if (facets.hasMatch()) figures["facets"] = facets.captured(1).toDouble();
  if (volume.hasMatch()) figures["volume"] = volume.captured(1).toDouble();
  return figures;
}

using meshtest::Faces;

void AppendLittleEndian(QByteArray& bytes, uint32_t word, int size) {
  for (int i = 0; i < size; ++i) bytes.append(char((word >> (8 * i)) & 0xff));
}

// The mesh in the binary form: the 11-byte header, three 32-bit counts, float coordinates, and
// per face a 16-bit vertex count with 32-bit indices.
QByteArray BinaryOff(vtkPolyData* mesh) {
  QByteArray bytes("OFF BINARY\n");
  AppendLittleEndian(bytes, uint32_t(mesh->GetNumberOfPoints()), 4);
  AppendLittleEndian(bytes, uint32_t(mesh->GetNumberOfPolys()), 4);
  AppendLittleEndian(bytes, 0, 4);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (double c : p) {
      const float f = float(c);
      uint32_t word;
      std::memcpy(&word, &f, 4);
      AppendLittleEndian(bytes, word, 4);
    }
  }
  for (const auto& face : Faces(mesh)) {
    AppendLittleEndian(bytes, uint32_t(face.size()), 2);
    for (vtkIdType id : face) AppendLittleEndian(bytes, uint32_t(id), 4);
  }
  return bytes;
}

class OffMeshReaderPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(kHeadStl)) << "occt-misc is not installed";
    ASSERT_TRUE(dir.isValid());
    off = dir.filePath("head.off");
    admeshStl = dir.filePath("head-admesh.stl");
    RunTool("admesh", {"--write-off=" + off, "--write-binary-stl=" + admeshStl, kHeadStl});
    ASSERT_TRUE(QFile::exists(off)) << "admesh did not write the OFF file";
  }
  QTemporaryDir dir;
  QString off;
  QString admeshStl;
};

TEST_F(OffMeshReaderPeer, TextOffReadsAsOpenMeshReadsIt) {
  QFile file(off);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_TRUE(file.readAll().contains("\n\t")) << "admesh's vertex lines start with a tab";

  const TOffMeshReader reader(off);
  ASSERT_TRUE(reader.IsValid()) << reader.GetError().toStdString();
  vtkPolyData* ours = reader.GetPolyData();

  PolyMesh theirs;
  omerr().disable();  // one line per face it keeps on copied vertices
  ASSERT_TRUE(OpenMesh::IO::read_mesh(theirs, off.toStdString()));
  // OpenMesh's mesh keeps the file's vertices first, in file order; a face that would make an
  // edge non-manifold is kept on copies of its vertices appended after them (admesh leaves some
  // points doubled, so a copy cannot be told back to its index).  Faces are therefore compared by
  // the points of their corners, in order.
  const size_t fileVertices = size_t(ours->GetNumberOfPoints());
  ASSERT_GE(theirs.n_vertices(), fileVertices);
  ASSERT_EQ(ours->GetNumberOfPolys(), vtkIdType(theirs.n_faces()));
  EXPECT_EQ(theirs.n_faces(), 128554u);
  for (const auto v : theirs.vertices()) {
    if (size_t(v.idx()) >= fileVertices) break;
    const auto& q = theirs.point(v);
    double p[3];
    ours->GetPoint(v.idx(), p);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(float(p[k]), q[k]) << "vertex " << v.idx();
  }
  using Corner = std::array<float, 3>;
  const auto faces = Faces(ours);
  for (const auto f : theirs.faces()) {
    std::vector<Corner> expected;
    for (const auto v : theirs.fv_range(f)) {
      const auto& q = theirs.point(v);
      expected.push_back({q[0], q[1], q[2]});
    }
    std::vector<Corner> got;
    for (vtkIdType id : faces[size_t(f.idx())]) {
      double p[3];
      ours->GetPoint(id, p);
      got.push_back({float(p[0]), float(p[1]), float(p[2])});
    }
    // OpenMesh may start a face's circulation at another corner: compare rotations.
    ASSERT_EQ(got.size(), expected.size());
    const auto first = std::find(got.begin(), got.end(), expected.front());
    ASSERT_NE(first, got.end()) << "face " << f.idx();
    std::rotate(got.begin(), first, got.end());
    ASSERT_EQ(got, expected) << "face " << f.idx();
  }
}

TEST_F(OffMeshReaderPeer, BinaryFormReadsTheSameMesh) {
  const TOffMeshReader text(off);
  ASSERT_TRUE(text.IsValid());
  const TOffMeshReader binary = TOffMeshReader::FromBytes(BinaryOff(text.GetPolyData()));
  ASSERT_TRUE(binary.IsValid()) << binary.GetError().toStdString();
  vtkPolyData* a = text.GetPolyData();
  vtkPolyData* b = binary.GetPolyData();
  ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    a->GetPoint(i, p);
    b->GetPoint(i, q);
    ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) << "vertex " << i;
  }
  EXPECT_EQ(Faces(a), Faces(b));
}

TEST_F(OffMeshReaderPeer, WrittenStlMeasuresAsAdmeshsOwn) {
  TOffMeshReader reader(off);
  const QString ours = dir.filePath("head-ours.stl");
  ASSERT_TRUE(reader.WriteSTL(ours)) << reader.GetError().toStdString();
  const auto expected = AdmeshFigures(admeshStl);
  const auto got = AdmeshFigures(ours);
  ASSERT_EQ(expected.size(), 8u) << "admesh's report was not understood";
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(got.at("facets"), 128554);
  EXPECT_EQ(got.at("facets"), expected.at("facets"));
  for (const char* key : {"MinX", "MaxX", "MinY", "MaxY", "MinZ", "MaxZ"}) {
    EXPECT_NEAR(got.at(key), expected.at(key), 1e-4) << key;
  }
  // The OFF file holds six decimals, admesh's STL the floats it had: the volume agrees closely.
  EXPECT_NEAR(got.at("volume"), expected.at("volume"), 1e-5 * expected.at("volume"));
}

}  // namespace
