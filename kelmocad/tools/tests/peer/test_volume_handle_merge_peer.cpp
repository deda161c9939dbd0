// The handle merge against independent tools: a closed handle written by vtkSTLWriter (admesh
// finds it closed, in one part) is read as the handle tool reads it and melted into a voxel
// volume; every voxel of the merged box equals max(old, -d) with d the signed distance VTK's
// vtkImplicitPolyDataDistance gives, and the voxels outside the box keep their values.
#include "xStlFiles.h"
#include "xVolumeAddHandleWidget.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOutside = -10.0;

// admesh's count after the label in its report on the file; -1 when it did not run.
int AdmeshField(const QString& path, const char* label) {
  QProcess admesh;
  admesh.start("admesh", {path});
  if (!admesh.waitForFinished(60000) || admesh.exitCode() != 0) return -1;
  const QString text = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  const QRegularExpressionMatch m =
      QRegularExpression(QRegularExpression::escape(label) + "\\s*:\\s*(-?\\d+)").match(text);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A closed sphere of the radius about the centre, written as binary STL and read back as the
// handle tool reads files.
vtkSmartPointer<vtkPolyData> SphereThroughStl(const QTemporaryDir& dir, const double centre[3], double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(centre[0], centre[1], centre[2]);
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(16);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  const QString path = dir.filePath("handle.stl");
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  writer->SetFileName(path.toLocal8Bit().constData());
  writer->SetFileTypeToBinary();
  writer->Write();
  EXPECT_EQ(AdmeshField(path, "Number of parts"), 1);
  EXPECT_EQ(AdmeshField(path, "Total disconnected facets"), 0) << "the handle is closed";
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  ParseStl(file.readAll(), mesh);
  return mesh;
}

vtkSmartPointer<vtkImageData> Volume(int n, double spacing, double origin) {
  auto volume = vtkSmartPointer<vtkImageData>::New();
  volume->SetDimensions(n, n, n);
  volume->SetSpacing(spacing, spacing, spacing);
  volume->SetOrigin(origin, origin, origin);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(volume->GetScalarPointer());
  std::fill(v, v + volume->GetNumberOfPoints(), kOutside);
  return volume;
}

TEST(VolumeHandleMergePeer, MatchesImplicitPolyDataDistanceInsideTheBoxOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* what;
    double centre[3];
  };
  // In the middle, and reaching over the volume's corner (its box clamped to the volume).
  for (const Case& c : {Case{"inside", {0.3, -0.2, 0.1}}, Case{"over the corner", {4.4, 4.6, 4.2}}}) {
    SCOPED_TRACE(c.what);
    const double radius = 1.5, spacing = 0.25;
    vtkSmartPointer<vtkPolyData> handle = SphereThroughStl(dir, c.centre, radius);
    ASSERT_GT(handle->GetNumberOfPolys(), 0);
    vtkSmartPointer<vtkImageData> volume = Volume(41, spacing, -5.0);
    int snapshots = 0;
    ASSERT_TRUE(xVolumeAddHandleWidget::MergeMeshIntoVolume(volume, handle, [&] { ++snapshots; }, QString()));
    EXPECT_EQ(snapshots, 1);

    vtkNew<vtkImplicitPolyDataDistance> peer;
    peer->SetInput(handle);
    double bounds[6];
    handle->GetBounds(bounds);
    const double margin = 4 * spacing;
    const auto* v = static_cast<const double*>(volume->GetScalarPointer());
    int inside = 0, checked = 0;
    for (vtkIdType i = 0; i < volume->GetNumberOfPoints(); ++i) {
      double p[3];
      volume->GetPoint(i, p);
      bool inBox = true, farOut = false;
      for (int a = 0; a < 3; ++a) {
        inBox = inBox && p[a] >= bounds[2 * a] - margin + 1e-9 && p[a] <= bounds[2 * a + 1] + margin - 1e-9;
        farOut = farOut || p[a] < bounds[2 * a] - margin - spacing || p[a] > bounds[2 * a + 1] + margin + spacing;
      }
      if (farOut) {
        ASSERT_EQ(v[i], kOutside) << "voxel " << i << " lies outside the merged box";
      } else if (inBox) {
        const double expected = std::max(kOutside, -peer->EvaluateFunction(p));
        ASSERT_NEAR(v[i], expected, 1e-4) << "voxel " << i;
        ++checked;
        inside += v[i] > 0;
      }
    }
    EXPECT_GT(checked, 500);
    EXPECT_GT(inside, 50) << "the handle's material joined the volume";
  }
}

TEST(VolumeHandleMergePeer, NothingToMergeLeavesTheVolume) {
  vtkSmartPointer<vtkImageData> volume = Volume(8, 1.0, 0.0);
  vtkNew<vtkPolyData> empty;
  bool called = false;
  EXPECT_FALSE(xVolumeAddHandleWidget::MergeMeshIntoVolume(volume, empty, [&] { called = true; }, QString()));
  EXPECT_FALSE(xVolumeAddHandleWidget::MergeMeshIntoVolume(nullptr, empty, {}, QString()));
  EXPECT_FALSE(called);
  const auto* v = static_cast<const double*>(volume->GetScalarPointer());
  EXPECT_TRUE(std::all_of(v, v + volume->GetNumberOfPoints(), [](double x) { return x == kOutside; }));
}

}  // namespace
