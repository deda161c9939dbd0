// STL reading and writing against independent tools: admesh reads our binary output, and real
// files (OpenCASCADE's sample meshes and admesh's ASCII and binary rewrites of them) parse to
// vtkSTLReader's triangle count and to the point count vtkCleanPolyData leaves at tolerance 0.

#include "xStlFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

namespace {

const QString kSamples = "/usr/share/opencascade/data/stl/";

// admesh's standard output for the file and the given options; empty when it failed.
QString Admesh(const QStringList& arguments) {
  QProcess admesh;
  admesh.start("admesh", arguments);
  if (!admesh.waitForFinished(120000) || admesh.exitStatus() != QProcess::NormalExit ||
      admesh.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(admesh.readAllStandardOutput());
}

int Facets(const QString& report) {
  const QRegularExpressionMatch m = QRegularExpression(R"(Number of facets\s*:\s*(\d+))").match(report);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StlFilesPeer, AdmeshReadsOurBinaryOutput) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(12);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  const vtkIdType m = triangles->GetOutput()->GetNumberOfCells();
  QByteArray bytes;
  WriteBinaryStl(triangles->GetOutput(), bytes);
  ASSERT_EQ(bytes.size(), 84 + 50 * m);

  QTemporaryDir folder;
  const QString path = folder.filePath("sphere.stl");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  const QString report = Admesh({"--exact", path});
  ASSERT_FALSE(report.isEmpty());
  EXPECT_TRUE(report.contains("Binary STL file")) << report.toStdString();
  EXPECT_EQ(Facets(report), m);
  // The sphere is closed: admesh finds every edge matched.
  EXPECT_TRUE(QRegularExpression(R"(Edges fixed\s*:\s*0\b)").match(report).hasMatch()) << report.toStdString();
}

TEST(StlFilesPeer, RealFilesParseAsVtkReadsThem) {
  QTemporaryDir folder;
  QStringList files;
  for (const char* name : {"head.stl", "bearing.stl"}) {
    const QString sample = kSamples + name;
    ASSERT_TRUE(QFileInfo::exists(sample)) << "occt-misc is not installed";
    files << sample;
    const QString ascii = folder.filePath(QString("ascii-") + name);
    const QString binary = folder.filePath(QString("binary-") + name);
    // -c: admesh rewrites the facets as it read them, without repairs.
    ASSERT_FALSE(Admesh({"-c", "-a", ascii, "-b", binary, sample}).isEmpty());
    files << ascii << binary;
  }
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    vtkNew<vtkPolyData> ours;
    ParseStl(ReadAll(path), ours);

    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(path.toLocal8Bit().constData());
    reader->Update();
    vtkNew<vtkSTLReader> unmerged;
    unmerged->SetFileName(path.toLocal8Bit().constData());
    unmerged->MergingOff();
    vtkNew<vtkCleanPolyData> clean;
    clean->SetInputConnection(unmerged->GetOutputPort());
    clean->SetTolerance(0.0);
    clean->Update();

    ASSERT_GT(reader->GetOutput()->GetNumberOfPolys(), 0);
    EXPECT_EQ(ours->GetNumberOfPolys(), reader->GetOutput()->GetNumberOfPolys());
    EXPECT_EQ(ours->GetNumberOfPoints(), clean->GetOutput()->GetNumberOfPoints());
  }
}

}  // namespace
