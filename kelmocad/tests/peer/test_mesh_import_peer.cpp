// The CAD module's mesh import on real meshes, judged by admesh and OpenMesh: libcgal-demo's
// pig.stl and sphere.stl (binary), admesh's ASCII STL and OFF rewrites of them, and OpenMesh's
// binary OFF of each, all import with the facet count admesh reads from the STL they come from;
// two of them together merge their points as vtkAppendPolyData with vtkCleanPolyData at 1e-6.
#include "ReadMeshFiles.h"
#include "xArchivedMeshes.h"

// GCC 12 takes OpenMesh's default-constructed property vectors for uninitialised reads.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <gtest/gtest.h>

namespace {

// admesh's count of the facets it read from the STL file (before any repair).
long AdmeshFacets(const QString& stl, const QStringList& writes = {}) {
  QProcess admesh;
  admesh.start("admesh", writes + QStringList{stl});
  if (!admesh.waitForFinished(120000)) return -1;
  const QRegularExpression facets(R"(Number of facets\s*:\s*(\d+))");
  const auto match = facets.match(QString::fromLocal8Bit(admesh.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toLong() : -1;
}

bool WriteBinaryOff(const QString& off, const QString& out) {
  OpenMesh::TriMesh_ArrayKernelT<> mesh;
  if (!OpenMesh::IO::read_mesh(mesh, off.toStdString())) return false;
  return OpenMesh::IO::write_mesh(mesh, out.toStdString(), OpenMesh::IO::Options::Binary);
}

TEST(MeshImportPeer, RealMeshesImportWithAdmeshsFacetCount) {
  QTemporaryDir dir;
  for (const char* name : {"pig", "sphere"}) {
    SCOPED_TRACE(name);
    const QString stl = vltest::UnpackArchivedMesh(dir, std::string(name) + ".stl");
    ASSERT_FALSE(stl.isEmpty()) << "libcgal-demo's data archive is needed";
    const QString ascii = dir.filePath(QString(name) + "_ascii.stl"), off = dir.filePath(QString(name) + ".off"),
                  binaryOff = dir.filePath(QString(name) + "_binary.off");
    // admesh repairs as it writes: the rewrites hold the facets it reads back from them.
    ASSERT_GT(AdmeshFacets(stl, {"--write-ascii-stl=" + ascii, "--write-off=" + off}), 0);
    ASSERT_TRUE(WriteBinaryOff(off, binaryOff));
    QFile header(binaryOff);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    EXPECT_TRUE(header.read(10).startsWith("OFF BINARY"));
    const long original = AdmeshFacets(stl), rewritten = AdmeshFacets(ascii);
    struct Case {
      QString path;
      long facets;
    };
    for (const Case& c : {Case{stl, original}, Case{ascii, rewritten}, Case{off, rewritten}, Case{binaryOff, rewritten}}) {
      SCOPED_TRACE(c.path.toStdString());
      const xMeshFilesRead read = ReadMeshFiles({c.path}, 0);
      EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join(' ').toStdString();
      EXPECT_EQ(read.name, QFileInfo(c.path).completeBaseName());
      EXPECT_EQ(read.mesh->GetNumberOfPolys(), c.facets);
    }
  }
}

TEST(MeshImportPeer, TwoFilesMergeAsVtksCleanFilter) {
  QTemporaryDir dir;
  const QString pig = vltest::UnpackArchivedMesh(dir, "pig.stl"), sphere = vltest::UnpackArchivedMesh(dir, "sphere.stl");
  ASSERT_FALSE(pig.isEmpty() || sphere.isEmpty()) << "libcgal-demo's data archive is needed";
  const xMeshFilesRead read = ReadMeshFiles({pig, sphere, pig}, 0);
  vtkNew<vtkAppendPolyData> append;
  for (const QString& path : {pig, sphere, pig}) {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(path.toLocal8Bit().constData());
    reader->Update();
    vtkNew<vtkPolyData> copy;
    copy->DeepCopy(reader->GetOutput());
    append->AddInputData(copy);
  }
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->SetTolerance(1e-6);
  clean->Update();
  EXPECT_EQ(read.mesh->GetNumberOfPoints(), clean->GetOutput()->GetNumberOfPoints());
  EXPECT_EQ(read.mesh->GetNumberOfPolys(), clean->GetOutput()->GetNumberOfPolys());
}

}  // namespace
