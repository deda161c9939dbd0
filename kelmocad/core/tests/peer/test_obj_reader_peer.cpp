// The OBJ reader against VTK 9.1's own vtkOBJReader on colourless files: an OBJ that OpenMesh
// writes from OpenCASCADE's head sample, and one with texture coordinates and normals written
// by VTK's OBJ writer.  Both readers must give the same points and cells.

#include "xOBJReader.h"

#include <gtest/gtest.h>

// GCC's -Wmaybe-uninitialized misreads OpenMesh's property vectors when it inlines them here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkOBJWriter.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkFloatArray.h>

#include <string>

namespace {

using TriMesh = OpenMesh::TriMesh_ArrayKernelT<>;

// The comparison is by index: points and cells must come in the same order, and a triangle 1 2 0
// does not equal 0 1 2. A failed ASSERT leaves only this function, and the calling test goes on.
void ExpectSameMesh(vtkPolyData* ours, vtkPolyData* theirs) {
  ASSERT_EQ(ours->GetNumberOfPoints(), theirs->GetNumberOfPoints());
  ASSERT_EQ(ours->GetNumberOfPolys(), theirs->GetNumberOfPolys());
  // Two readers that both failed would give equal, empty meshes; this keeps that from passing.
  ASSERT_GT(ours->GetNumberOfPolys(), 0);
  for (vtkIdType i = 0; i < ours->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    ours->GetPoint(i, a);
    theirs->GetPoint(i, b);
    // The coordinates are compared as floats, within 4 units in the last place, so tiny
    // differences in parsing decimal text are allowed.
    for (int k = 0; k < 3; ++k) ASSERT_FLOAT_EQ(a[k], b[k]) << "point " << i;
  }
  vtkNew<vtkIdList> a, b;
  for (vtkIdType c = 0; c < ours->GetNumberOfPolys(); ++c) {
    ours->GetPolys()->GetCellAtId(c, a);
    theirs->GetPolys()->GetCellAtId(c, b);
    ASSERT_EQ(a->GetNumberOfIds(), b->GetNumberOfIds()) << "cell " << c;
    for (vtkIdType k = 0; k < a->GetNumberOfIds(); ++k) ASSERT_EQ(a->GetId(k), b->GetId(k)) << "cell " << c;
  }
}

// Works for either reader, as both are driven by the same calls. The returned smart pointer takes
// its own reference to the output, which therefore outlives the local reader.
template <typename Reader>
vtkSmartPointer<vtkPolyData> Read(const std::string& path) {
  vtkNew<Reader> reader;
  reader->SetFileName(path.c_str());
  reader->Update();
  return reader->GetOutput();
}

TEST(OBJReaderPeer, OpenMeshWrittenHeadMatchesVtkOBJReader) {
  const std::string sample = "/usr/share/opencascade/data/stl/head.stl";
  // Without the sample the test is skipped, not failed.
  if (!QFileInfo::exists(QString::fromStdString(sample))) GTEST_SKIP() << "occt-misc sample missing";
  TriMesh mesh;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(mesh, sample));
  QTemporaryDir dir;
  // The folder is deleted with dir, so dir has to live until the last read below. OpenMesh picks
  // the output format from the .obj ending.
  const std::string path = dir.filePath("head.obj").toStdString();
  ASSERT_TRUE(OpenMesh::IO::write_mesh(mesh, path));
  // The two temporary smart pointers last until the end of this statement, which keeps the raw
  // pointers valid during the comparison.
  ExpectSameMesh(Read<xOBJReader>(path), Read<vtkOBJReader>(path));
  // Ties the count to the mesh that was written: faces lost by both readers alike would pass the
  // comparison above.
  EXPECT_EQ(Read<xOBJReader>(path)->GetNumberOfPolys(), static_cast<vtkIdType>(mesh.n_faces()));
}

TEST(OBJReaderPeer, VtkWrittenSphereWithTextureAndNormalsMatchesVtkOBJReader) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(12);
  sphere->Update();
  vtkNew<vtkPolyData> textured;
  // The copy keeps the added texture coordinates out of the sphere source's own output.
  textured->DeepCopy(sphere->GetOutput());
  vtkNew<vtkFloatArray> uv;
  uv->SetNumberOfComponents(2);
  for (vtkIdType i = 0; i < textured->GetNumberOfPoints(); ++i) {
    double p[3];
    textured->GetPoint(i, p);
    // The default sphere has radius 0.5 around the origin, so adding 0.5 maps x and z to 0..1; x =
    // -0.5 gives u = 0.
    uv->InsertNextTuple2(p[0] + 0.5, p[2] + 0.5);
  }
  textured->GetPointData()->SetTCoords(uv);
  QTemporaryDir dir;
  const std::string path = dir.filePath("sphere.obj").toStdString();
  vtkNew<vtkOBJWriter> writer;
  writer->SetInputData(textured);
  writer->SetFileName(path.c_str());
  ASSERT_EQ(writer->Write(), 1);
  auto ours = Read<xOBJReader>(path);
  auto theirs = Read<vtkOBJReader>(path);
  ExpectSameMesh(ours, theirs);
  // ExpectSameMesh looks at points and polygons only, so the attributes need checks of their own.
  ASSERT_NE(ours->GetPointData()->GetNormals(), nullptr);
  ASSERT_NE(ours->GetPointData()->GetTCoords(), nullptr);
  EXPECT_EQ(ours->GetPointData()->GetTCoords()->GetNumberOfTuples(), ours->GetNumberOfPoints());
}

}  // namespace
