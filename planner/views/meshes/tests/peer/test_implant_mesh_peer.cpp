// The implant mesh object against independent tools: admesh's facet counts, extents and volume
// of real STL files (Debian's OpenCASCADE sample meshes and admesh's own rewrites of them), an OBJ
// written by OpenMesh as vtkOBJReader reads it, AlignAxis against Eigen's rotations, and the shown
// normals against VTK's normals filter.

#include "../ImplantMeshTestFiles.h"
#include "TImplantVTK.h"
#include "TestSupport.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

// GCC's -Wmaybe-uninitialized misreads OpenMesh's property vectors when it inlines them here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include <Eigen/Geometry>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkOBJReader.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>

#include <cmath>
#include <map>

namespace {

const QString kSamples = "/usr/share/opencascade/data/stl/";

struct AdmeshReport {
  bool ok = false;
  int facets = 0;     // as read, before admesh's repairs
  int degenerate = 0;  // facets with two corners in one point
  double extent[3] = {0, 0, 0};
  double volume = 0;
  bool repaired = true;  // admesh changed facets before measuring its volume
};

// admesh's report on the file (it writes nothing with no output option).
AdmeshReport RunAdmesh(const QString& path, const QStringList& extra = {}) {
  AdmeshReport report;
  QProcess admesh;
  admesh.start("admesh", QStringList(extra) << path);
  if (!admesh.waitForFinished(120000) || admesh.exitCode() != 0) return report;
  const QString text = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  auto number = [&](const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
  };
  report.facets = static_cast<int>(number(R"(Number of facets\s*:\s*(\d+))"));
  report.degenerate = static_cast<int>(number(R"(Degenerate facets\s*:\s*(\d+))"));
  const char* axes = "XYZ";
  for (int i = 0; i < 3; ++i) {
    report.extent[i] = number(QString(R"(Max %1 =\s*(-?[0-9.]+))").arg(axes[i])) -
                       number(QString(R"(Min %1 =\s*(-?[0-9.]+))").arg(axes[i]));
  }
  report.volume = number(R"(Volume\s*:\s*(-?[0-9.]+))");
  double changes = 0;
  for (const char* what : {"Facets removed", "Facets added", "Facets reversed", "Edges fixed"})
    changes += number(QString(what) + R"(\s*:\s*(\d+))");
  report.repaired = changes != 0;
  report.ok = report.facets > 0;
  return report;
}

}  // namespace

TEST(ImplantMeshPeer, AdmeshFacetsExtentsAndVolume) {
  vltest::App();
  vltest::MessageRecorder recorder;
  ASSERT_TRUE(QFileInfo::exists(kSamples + "head.stl")) << "occt-misc is not installed";
  QTemporaryDir dir;
  // admesh's rewrites: head as binary, bearing as ASCII, after its repairs.
  ASSERT_TRUE(RunAdmesh(kSamples + "head.stl", {"-b", dir.filePath("head_admesh.stl")}).ok);
  ASSERT_TRUE(RunAdmesh(kSamples + "bearing.stl", {"-a", dir.filePath("bearing_admesh.stl")}).ok);
  const QStringList files = {kSamples + "head.stl", kSamples + "bearing.stl", dir.filePath("head_admesh.stl"),
                             dir.filePath("bearing_admesh.stl")};
  implantmeshtest::SpacingVolume volume(0.25);  // 10 mm give 40 units
  int volumesCompared = 0;
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const AdmeshReport expected = RunAdmesh(file);
    ASSERT_TRUE(expected.ok);
    TImplantVTK object(nullptr);
    QString error;
    ASSERT_TRUE(object.LoadSTL(file, &error)) << error.toStdString();
    // VTK's reader, merging the corners, leaves out the facets that collapse.
    EXPECT_EQ(object.GetPolyData()->GetNumberOfPolys(), expected.facets - expected.degenerate);
    double size[3];
    object.GetImplantBounds(size);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], 4 * expected.extent[i], 1e-4 * 4 * expected.extent[i]);
    // admesh measures the volume after its repairs; only an untouched file's is the file's own.
    if (!expected.repaired) {
      ++volumesCompared;
      EXPECT_NEAR(std::fabs(SignedVolume(object.GetPolyData())) * 0.25 * 0.25 * 0.25, expected.volume,
                  1e-4 * expected.volume);
    }
  }
  EXPECT_GE(volumesCompared, 1);
  EXPECT_TRUE(recorder.Messages().empty());
}

// An OBJ as OpenMesh writes it, with a JPEG beside it: the texture is attached and each vertex is
// vtkOBJReader's, centred and brought into model units.
TEST(ImplantMeshPeer, OpenMeshObjWithTexture) {
  vltest::App();
  vltest::MessageRecorder recorder;
  QTemporaryDir dir;
  using Mesh = OpenMesh::TriMesh_ArrayKernelT<>;
  Mesh mesh;
  const float corners[4][3] = {{0, 0, 0}, {8, 0, 1}, {0, 6, 2}, {3, 2, 12}};
  std::vector<Mesh::VertexHandle> v;
  for (const auto& c : corners) v.push_back(mesh.add_vertex(Mesh::Point(c[0], c[1], c[2])));
  mesh.add_face(v[0], v[2], v[1]);
  mesh.add_face(v[0], v[1], v[3]);
  mesh.add_face(v[1], v[2], v[3]);
  mesh.add_face(v[2], v[0], v[3]);
  const QString path = dir.filePath("crown.obj");
  ASSERT_TRUE(OpenMesh::IO::write_mesh(mesh, path.toStdString()));
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(dir.filePath("crown.jpg")));

  implantmeshtest::SpacingVolume volume(0.25);
  TImplantVTK object(nullptr);
  ASSERT_TRUE(object.LoadSTL(path, nullptr));
  EXPECT_NE(object.GetActor()->GetTexture(), nullptr);
  EXPECT_EQ(object.GetTextureFileName(), dir.filePath("crown.jpg"));

  vtkNew<vtkOBJReader> reader;
  const QByteArray name = path.toLocal8Bit();
  reader->SetFileName(name.constData());
  reader->Update();
  vtkPolyData* read = reader->GetOutput();
  double bounds[6];
  read->GetBounds(bounds);
  vtkPolyData* shown = object.GetPolyData();
  ASSERT_EQ(shown->GetNumberOfPoints(), read->GetNumberOfPoints());
  ASSERT_EQ(shown->GetNumberOfPolys(), 4);
  for (vtkIdType i = 0; i < read->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    read->GetPoint(i, p);
    shown->GetPoint(i, q);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], (p[k] - (bounds[2 * k] + bounds[2 * k + 1]) / 2) / 0.25, 1e-4);
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

// The placement AlignAxis leaves is the rotation Eigen composes from the two smallest turns:
// the first axis onto the target, then about it the second axis onto the target's across part.
TEST(ImplantMeshPeer, AlignAxisMatchesEigen) {
  QTemporaryDir dir;
  const double low[3] = {0, 0, 0}, high[3] = {1, 2, 5};
  const QString path = implantmeshtest::WriteStl(implantmeshtest::Box(low, high), dir.filePath("a.stl"));
  const double targets[][6] = {
      {0, 0, 1, 1, 0, 0},   {0, 0, -1, 1, 0, 0},   {1, 0, 0, 0, 1, 0},        {0.3, -0.5, 0.8, 1, 1, 0},
      {-1, 2, -3, 0, 0, 1}, {0.1, 0.1, -1, 0, 1, 0}, {0.577, 0.577, 0.577, -1, 1, 0},
  };
  for (const auto& t : targets) {
    SCOPED_TRACE(testing::Message() << t[0] << " " << t[1] << " " << t[2]);
    TImplantVTK object(nullptr);
    ASSERT_TRUE(object.LoadSTL(path, nullptr));
    object.AlignAxis(t, t + 3);
    const Eigen::Vector3d first = Eigen::Vector3d(t[0], t[1], t[2]).normalized();
    Eigen::Vector3d second(t[3], t[4], t[5]);
    second = (second - second.dot(first) * first).normalized();
    const Eigen::Quaterniond onto = Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d::UnitZ(), first);
    const Eigen::Quaterniond about = Eigen::Quaterniond::FromTwoVectors(onto * Eigen::Vector3d::UnitX(), second);
    const Eigen::Matrix3d expected = (about * onto).toRotationMatrix();
    vtkMatrix4x4* m = object.GetActor()->GetMatrix();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m->GetElement(r, c), expected(r, c), 1e-9);
  }
}

namespace {

// VTK's own normals of what its STL reader reads from `file`, with the neighbour walk that makes
// the cell order consistent (the shown mesh must equal it whether or not the walk was needed).
vtkSmartPointer<vtkPolyData> ReaderNormals(const QString& file) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(reader->GetOutputPort());
  normals->ComputeCellNormalsOn();
  normals->ComputePointNormalsOn();
  normals->SplittingOff();
  normals->ConsistencyOn();
  normals->Update();
  return normals->GetOutput();
}

bool SameValues(vtkDataArray* a, vtkDataArray* b) {
  if (!a || !b || a->GetNumberOfValues() != b->GetNumberOfValues()) return false;
  for (vtkIdType i = 0; i < a->GetNumberOfValues(); ++i)
    if (a->GetVariantValue(i) != b->GetVariantValue(i)) return false;
  return true;
}

}  // namespace

// The shown mesh's cells and normals are exactly those of VTK's normals filter with its
// consistency walk, for files whose order is already consistent (the walk is skipped) and for
// ones with reversed triangles or a triangle that collapses to a line (the walk runs).
TEST(ImplantMeshPeer, ShownNormalsAreVtksConsistentNormals) {
  vltest::App();
  vltest::MessageRecorder recorder;
  ASSERT_TRUE(QFileInfo::exists(kSamples + "head.stl")) << "occt-misc is not installed";
  QTemporaryDir dir;
  // head.stl with every 50th triangle reversed, and with one triangle's corner moved onto another.
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((kSamples + "head.stl").toUtf8().constData());
  reader->Update();
  vtkNew<vtkPolyData> reversed, collapsed;
  reversed->DeepCopy(reader->GetOutput());
  for (vtkIdType c = 0; c < reversed->GetNumberOfCells(); c += 50) reversed->ReverseCell(c);
  collapsed->DeepCopy(reader->GetOutput());
  {
    vtkNew<vtkIdList> ids;
    collapsed->GetCellPoints(7, ids);
    collapsed->GetPoints()->SetPoint(ids->GetId(2), collapsed->GetPoint(ids->GetId(1)));
  }
  const auto write = [&](vtkPolyData* mesh, const char* name) {
    vtkNew<vtkSTLWriter> writer;
    writer->SetInputData(mesh);
    writer->SetFileTypeToBinary();
    const QString path = dir.filePath(name);
    writer->SetFileName(path.toUtf8().constData());
    writer->Write();
    return path;
  };
  const QString files[] = {kSamples + "head.stl", kSamples + "bearing.stl", write(reversed, "reversed.stl"),
                           write(collapsed, "collapsed.stl")};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    TImplantVTK object(nullptr);
    QString error;
    // File coordinates and no volume: the shown points are the read ones.
    ASSERT_TRUE(object.LoadSTL(file, &error, true)) << error.toStdString();
    vtkPolyData* shown = object.GetPolyData();
    vtkSmartPointer<vtkPolyData> expected = ReaderNormals(file);
    ASSERT_GT(expected->GetNumberOfPolys(), 0);
    EXPECT_TRUE(SameValues(shown->GetPoints()->GetData(), expected->GetPoints()->GetData()));
    EXPECT_TRUE(SameValues(shown->GetPolys()->GetConnectivityArray(), expected->GetPolys()->GetConnectivityArray()));
    EXPECT_TRUE(SameValues(shown->GetPointData()->GetNormals(), expected->GetPointData()->GetNormals()));
    EXPECT_TRUE(SameValues(shown->GetCellData()->GetNormals(), expected->GetCellData()->GetNormals()));
  }
  EXPECT_TRUE(recorder.Messages().empty());
}
