// The module's runner between the geometry library's distance maps and the GPU distance map job:
// with the document's flag set (the device check forced by its seam) the laid-out and the
// weighted signed maps come from the job, which falls back to the processor here and says so in
// the CAD log, and answer its far distance as their cap; with the flag clear, or without a
// document, the processor filter runs as before; unsigned maps never go to the job.

#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDistanceMapOperations.h"
#include "xDocument.h"
#include "xGpuDistanceMapJob.h"
#include "xGpuDistanceMapRunner.h"
#include "xGpuSupport.h"

#include <gtest/gtest.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace gpujobtest {

vtkSmartPointer<vtkPolyData> Sphere() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  sphere->Update();
  return sphere->GetOutput();
}

struct Runner {
  Runner() { InstallGpuDistanceMapRunner(); }
  ~Runner() {
    SetGpuDistanceMapRunner({});
    xGpuSupport::SetCheck({});
  }
};

const float kMargins[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

}  // namespace gpujobtest

using namespace gpujobtest;

TEST(GpuDistanceMapJobRunner, TheFlagSendsSignedMapsToTheJob) {
  vltest::App();
  Runner runner;
  auto mesh = Sphere();
  // The processor filter's answer, without a document.
  EXPECT_EQ(FirstByte(GetGpuSupport()), 0);
  vtkNew<vtkImageData> cpu;
  const DistanceMapLimits cpuLimits = ComputeDistanceMap(mesh, cpu, 1.0f, true, kMargins, 40, QString());
  ASSERT_GT(cpuLimits.second, 0.0);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  xGpuSupport::SetCheck([] { return true; });
  {
    xDocument document(folder.path());
    document.Create(nullptr, 0);
    ASSERT_EQ(FirstByte(GetGpuSupport()), 1);
    vtkNew<vtkImageData> gpu;
    const DistanceMapLimits limits = ComputeDistanceMap(mesh, gpu, 1.0f, true, kMargins, 40, QString());
    // The same layout, the job's far distance as the cap, and the same distances within it.
    int dc[3], dg[3];
    cpu->GetDimensions(dc);
    gpu->GetDimensions(dg);
    for (int a = 0; a < 3; ++a) ASSERT_EQ(dg[a], dc[a]);
    const double h = gpu->GetSpacing()[0];
    EXPECT_NEAR(limits.second, (dg[0] + dg[1] + dg[2]) * h, 1e-4);
    const double* c = static_cast<const double*>(cpu->GetScalarPointer());
    const double* g = static_cast<const double*>(gpu->GetScalarPointer());
    int compared = 0;
    for (vtkIdType i = 0; i < gpu->GetNumberOfPoints(); ++i) {
      if (std::fabs(c[i]) >= cpuLimits.second - h) continue;
      ++compared;
      ASSERT_NEAR(g[i], c[i], 0.5 * h) << i;
    }
    EXPECT_GT(compared, 1000);

    // The weighted map of a laid-out image, and the unsigned map, which stays the filter's.
    vtkNew<vtkImageData> given;
    given->DeepCopy(cpu);
    const DistanceMapLimits weighted = ComputeWeightedDistanceMap(given, nullptr, mesh, 1.0f, true, QString());
    EXPECT_NEAR(weighted.second, limits.second, 1e-4);
    vtkNew<vtkImageData> unsignedMap;
    const DistanceMapLimits plain = ComputeDistanceMap(mesh, unsignedMap, 1.0f, false, kMargins, 40, QString());
    EXPECT_DOUBLE_EQ(plain.second, cpuLimits.second);
    document.Destroy();
  }
  QFile log(folder.filePath("logCAD.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  for (const char* line : {"xGPUDistanceMap::Start ", "xGPUDistanceMap::CPU::no GPU", "DistanceMapCpu::Part2::",
                           "xGPUDistanceMap::Finalize "})
    EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("xGPUDistanceMap::Start ")), 2);

  // A document whose check said no keeps the processor filter.
  xGpuSupport::SetCheck([] { return false; });
  {
    QTemporaryDir other;
    xDocument document(other.path());
    vtkNew<vtkImageData> image;
    EXPECT_DOUBLE_EQ(ComputeDistanceMap(mesh, image, 1.0f, true, kMargins, 40, QString()).second, cpuLimits.second);
  }
}
