// The "-createstl" command line: a listed series (in any order) becomes a surface file at the
// output path, written by the planner run the loader starts, which then ends by itself.  The
// series is a ball of bone in air, so the file must be one closed surface around the ball's
// volume.

#include "MeshChecks.h"
#include "TestSupport.h"

#include "GlobalSettings.h"
#include "PlannerModule.h"
#include "TCommandLine.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TfrmMainForm.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 40;            // voxels along each axis
constexpr double kSpacing = 0.5;     // mm
constexpr double kRadius = 7.0;      // mm
constexpr short kBone = 1500, kAir = -1000;

// One axial slice file of the ball series.
bool WriteBallSlice(const QString& path, int slice, const char* studyUid, const char* seriesUid) {
  DcmFileFormat file;
  DcmDataset& d = *file.getDataset();
  char uid[100];
  d.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  d.putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
  d.putAndInsertString(DCM_StudyInstanceUID, studyUid);
  d.putAndInsertString(DCM_SeriesInstanceUID, seriesUid);
  d.putAndInsertString(DCM_Modality, "CT");
  d.putAndInsertString(DCM_PatientName, "Ball^Phantom");
  d.putAndInsertString(DCM_InstanceNumber, std::to_string(slice + 1).c_str());
  d.putAndInsertUint16(DCM_SamplesPerPixel, 1);
  d.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  d.putAndInsertUint16(DCM_Rows, kSize);
  d.putAndInsertUint16(DCM_Columns, kSize);
  d.putAndInsertUint16(DCM_BitsAllocated, 16);
  d.putAndInsertUint16(DCM_BitsStored, 16);
  d.putAndInsertUint16(DCM_HighBit, 15);
  d.putAndInsertUint16(DCM_PixelRepresentation, 1);
  d.putAndInsertString(DCM_PixelSpacing, "0.5\\0.5");
  d.putAndInsertString(DCM_SliceThickness, "0.5");
  d.putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
  const std::string position = "0\\0\\" + std::to_string(slice * kSpacing);
  d.putAndInsertString(DCM_ImagePositionPatient, position.c_str());
  d.putAndInsertString(DCM_WindowCenter, "400");
  d.putAndInsertString(DCM_WindowWidth, "2000");
  std::vector<Uint16> pixels(size_t(kSize) * kSize);
  const double centre = (kSize - 1) / 2.0;
  for (int j = 0; j < kSize; ++j) {
    for (int i = 0; i < kSize; ++i) {
      const double dx = (i - centre) * kSpacing, dy = (j - centre) * kSpacing, dz = (slice - centre) * kSpacing;
      const bool inside = std::sqrt(dx * dx + dy * dy + dz * dz) <= kRadius;
      pixels[size_t(i + kSize * j)] = static_cast<Uint16>(inside ? kBone : kAir);
    }
  }
  d.putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
  return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

// The surface in the file with its duplicate corners merged (a binary STL repeats them).
vtkSmartPointer<vtkPolyData> ReadSurface(const QString& path) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(QFile::encodeName(path).constData());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  return clean->GetOutput();
}

TEST(CreateStlRun, ListedSeriesBecomesAClosedSurfaceAtTheOutputPath) {
  vltest::App();
  // Only a safety net: the run closes its window itself.
  qputenv(kAutoCloseVariable, "20000");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  char studyUid[100], seriesUid[100];
  dcmGenerateUniqueIdentifier(studyUid);
  dcmGenerateUniqueIdentifier(seriesUid);
  QStringList files;
  for (int k = 0; k < kSize; ++k) {
    files << dir.path() + QString("/slice_%1.dcm").arg(k);
    ASSERT_TRUE(WriteBallSlice(files.last(), k, studyUid, seriesUid));
  }
  // The list in no particular order: the run sorts it by instance number.
  std::shuffle(files.begin(), files.end(), std::mt19937(7));
  const QString list = dir.path() + "/filelist.txt";
  {
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& file : files) f.write(file.toUtf8() + "\n");
  }
  const QString output = dir.path() + "/tmpstlfile.stl";

  auto browser = std::make_unique<TKelmoViewImpl>(nullptr, 0);
  vltest::MessageRecorder boxes;
  TCommandLine(QStringList{"varnolith", list, output, "-createstl"}).RunOn(*browser);
  EXPECT_TRUE(boxes.Messages().empty()) << boxes.Messages()[0].text.toStdString();
  EXPECT_EQ(frmmainform, nullptr);  // the planner ended by itself
  EXPECT_TRUE(browser->IsOneShot());
  ASSERT_TRUE(QFileInfo(output).isFile());

  const auto surface = ReadSurface(output);
  ASSERT_GT(surface->GetNumberOfPolys(), 100);
  // Closed, every edge between two triangles.
  EXPECT_EQ(vltest::OpenEdgeCount(surface, vltest::kWithNonManifold), 0);

  // Millimetres, around the ball: its volume within a voxel of radius, its box about the ball's.
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(surface);
  mass->Update();
  const double pi = std::acos(-1.0);
  const auto ball = [pi](double r) { return 4.0 / 3.0 * pi * r * r * r; };
  EXPECT_GT(mass->GetVolume(), ball(kRadius - kSpacing));
  EXPECT_LT(mass->GetVolume(), ball(kRadius + kSpacing));
  double bounds[6];
  surface->GetBounds(bounds);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(bounds[2 * a + 1] - bounds[2 * a], 2 * kRadius, 2 * kSpacing) << a;
  }
  qunsetenv(kAutoCloseVariable);
}

}  // namespace
