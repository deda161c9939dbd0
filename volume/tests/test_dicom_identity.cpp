// The header-only image identity (ReadDicomImageIdentity) against the full file reader
// (OpenDicomFile), which decodes the pixels: on every real file of Debian's python3-pydicom and on
// generated series (uncompressed, JPEG lossless, multi-frame, tilted), both must take the same
// files and give the same orientation and instance number.

#include "DicomFile.h"
#include "DicomIdentity.h"
#include "DicomTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <memory>

namespace {

using namespace vltest::dicom;
using vl::dicomgen::CbctSeriesOptions;

// What the browser's hooks read through the full file reader before.
struct FullRead {
  bool opened = false;
  double orientation[6] = {};
  QString instanceNumber;
};

FullRead ReadFully(const QString& path) {
  auto data = std::make_unique<ImageDicomData>();
  ClearImageDicomData(*data);
  char error[kDicomErrorTextSize] = {};
  FullRead read;
  read.opened = OpenDicomFile(QFile::encodeName(path).constData(), *data, error, sizeof error) == 1;
  CloseDicomFile();
  std::copy(data->imageOrientation, data->imageOrientation + 6, read.orientation);
  read.instanceNumber = QString::fromUtf8(data->instanceNumberText).trimmed();
  return read;
}

// Compares both readers on one file; answers whether the file was taken.
bool ExpectSameIdentity(const QString& path) {
  SCOPED_TRACE(path.toStdString());
  const FullRead full = ReadFully(path);
  DicomImageIdentity identity;
  const bool taken = ReadDicomImageIdentity(path, identity) == 1;
  EXPECT_EQ(taken, full.opened);
  if (taken && full.opened) {
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(identity.orientation[i], full.orientation[i]) << i;
    EXPECT_EQ(identity.instanceNumber, full.instanceNumber);
  }
  return taken;
}

TEST(DicomImageIdentity, RealFilesGiveWhatTheFullReaderGives) {
  if (PydicomFolder().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
  int files = 0, taken = 0;
  QDirIterator it(PydicomFolder(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(".txt") || path.endsWith(".py") || path.endsWith(".gz") || path.endsWith(".bz2")) continue;
    ++files;
    taken += ExpectSameIdentity(path) ? 1 : 0;
  }
  // Both kinds are there: images the volume takes and files it refuses (colour, 8-bit, JPEG 2000,
  // directories, truncated files ...).
  EXPECT_GT(files, 50);
  EXPECT_GT(taken, 5);
  EXPECT_LT(taken, files - 20);
}

TEST(DicomImageIdentity, GeneratedSeriesOfEveryLayout) {
  struct Case {
    const char* name;
    bool jpeg, multiFrame;
    double tilt;
  };
  for (const Case c : {Case{"uncompressed", false, false, 0}, Case{"JPEG lossless", true, false, 0},
                       Case{"multi-frame", false, true, 0}, Case{"tilted", false, false, 20}}) {
    SCOPED_TRACE(c.name);
    CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(24, 20, 6);
    options.geometry.tiltDegrees = c.tilt;
    options.jpegLossless = c.jpeg;
    options.multiFrame = c.multiFrame;
    QTemporaryDir dir;
    vl::dicomgen::WrittenCbctSeries written;
    std::string error;
    ASSERT_TRUE(vl::dicomgen::WriteCbctSeries(options, dir.path().toStdString(), written, error)) << error;
    const QString file = QString::fromStdString(written.files[3]);
    EXPECT_TRUE(ExpectSameIdentity(file));
    DicomImageIdentity identity;
    ASSERT_EQ(ReadDicomImageIdentity(file, identity), 1);
    if (!c.multiFrame) {
      EXPECT_EQ(identity.instanceNumber, "4");
    }
    EXPECT_EQ(identity.orientation[2] == 0.0 && identity.orientation[5] == 0.0, c.tilt == 0);
  }
  DicomImageIdentity untouched;
  untouched.instanceNumber = "kept";
  EXPECT_EQ(ReadDicomImageIdentity("/no/such/file.dcm", untouched), 0);
  EXPECT_EQ(ReadDicomImageIdentity(QString(), untouched), 0);
  EXPECT_EQ(untouched.instanceNumber, "kept");
}

}  // namespace
