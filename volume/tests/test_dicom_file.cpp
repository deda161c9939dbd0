// OpenDicomFile, CloseDicomFile and GetMultiFrameImage on generated CBCT series and on small
// files written on the spot: pixel values, geometry, rescale, and the refusal of everything the
// 16-bit grey volume cannot hold.

#include "DicomFile.h"
#include "DicomRescale.h"
#include "DicomTestSupport.h"
#include "TestSupport.h"

#include <dcmtk/dcmdata/dcvrds.h>
#include <dcmtk/dcmdata/dcvrobow.h>
#include <dcmtk/dcmdata/dcvrus.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace vltest::dicom;
using vl::dicomgen::CbctSeriesOptions;

// The record and error text of one open, kept together so a failing check can print the reader's
// message. The zero-filling of data is not the default state the tests expect: slope 1 or kvp -1
// must come from ClearImageDicomData or OpenDicomFile.
struct Opened {
  int result = 0;
  ImageDicomData data{};
  char error[kDicomErrorTextSize] = {};
};

// Opens a file the way the browser does: clear the record, open, read.  The caller closes.
std::unique_ptr<Opened> Open(const QString& path) {
  auto o = std::make_unique<Opened>();
  ClearImageDicomData(o->data);
  o->result = OpenDicomFile(QFile::encodeName(path).constData(), o->data, o->error);
  return o;
}

// Closes the reader on each way out of a scope, including the early return of a failed ASSERT.
// CloseDicomFile takes no argument, so the open file is state shared by the whole process; without
// this guard one failed case would leave its file open for the next. The tests declare it before
// the opened record, so it is destroyed after the record and all reads of pixelData come before
// the close.
struct CloseAfter {
  ~CloseAfter() { CloseDicomFile(); }
};

TEST(DicomFile, GeneratedSeriesGivesTheWrittenVoxelsAndGeometry) {
  struct Case {
    const char* name;
    double tilt, slope, intercept;
    bool jpeg;
  };
  // Each row departs from the axial case in one respect, so a failure under its trace name points
  // at tilt, slope, intercept or compression alone.
  const Case cases[] = {
      {"axial", 0, 1, -1024, false},
      {"tilted 15 degrees", 15, 1, -1024, false},
      {"slope 0.5, intercept -1000", 0, 0.5, -1000, false},
      {"no rescale", 0, 1, 0, false},
      {"JPEG lossless", 0, 1, -1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CbctSeriesOptions options = SmallSeries();
    options.geometry.tiltDegrees = c.tilt;
    options.rescaleSlope = c.slope;
    options.rescaleIntercept = c.intercept;
    options.jpegLossless = c.jpeg;
    // The non-ASCII name must come back with the same bytes as this literal, since the check below
    // compares C strings byte by byte.
    options.patientName = "Müller^Jörg";
    GeneratedSeries series(options);
    ASSERT_TRUE(series.ok) << series.error;
    const auto& g = options.geometry;
    // Samples slices 0, 5, 10 and so on; the name list is indexed by slice, so k selects the file,
    // the expected position and the expected voxels together.
    for (int k = 0; k < g.slices; k += 5) {
      SCOPED_TRACE(k);
      CloseAfter close;
      const auto o = Open(QString::fromStdString(series.written.files[size_t(k)]));
      ASSERT_EQ(o->result, 1) << o->error;
      const ImageDicomData& d = o->data;
      ASSERT_NE(d.pixelData, nullptr);
      EXPECT_EQ(d.columns, g.columns);
      EXPECT_EQ(d.rows, g.rows);
      EXPECT_EQ(d.numberOfFrames, 1);
      EXPECT_EQ(d.bitsAllocated, 16);
      EXPECT_EQ(d.framePositionCount, 0);  // top-level Slice Thickness: no per-frame walk
      EXPECT_DOUBLE_EQ(d.rescaleSlope, c.slope);
      EXPECT_DOUBLE_EQ(d.rescaleIntercept, c.intercept);
      EXPECT_DOUBLE_EQ(d.windowCenter, options.windowCenter);
      EXPECT_DOUBLE_EQ(d.windowWidth, options.windowWidth);
      // DICOM stores the distance between rows first and between columns second, so swapped
      // indices would show up whenever the two spacings differ.
      EXPECT_NEAR(d.pixelSpacing[0], g.rowSpacing, 1e-9);
      EXPECT_NEAR(d.pixelSpacing[1], g.columnSpacing, 1e-9);
      EXPECT_NEAR(d.sliceThickness, g.sliceSpacing, 1e-9);
      const auto p = g.Position(k);
      EXPECT_NEAR(d.imagePosition[0], p.x, 1e-6);
      EXPECT_NEAR(d.imagePosition[1], p.y, 1e-6);
      EXPECT_NEAR(d.imagePosition[2], p.z, 1e-6);
      // The orientation holds the row direction in elements 0 to 2 and the column direction in 3
      // to 5. The row direction is expected to stay along x even in the tilted case, so the tilt
      // is checked through y and z of the column direction.
      const auto col = g.ColumnDirection();
      EXPECT_NEAR(d.imageOrientation[0], 1, 1e-9);
      EXPECT_NEAR(d.imageOrientation[4], col.y, 1e-9);
      EXPECT_NEAR(d.imageOrientation[5], col.z, 1e-9);
      EXPECT_STREQ(d.patientName, "Müller^Jörg");
      EXPECT_STREQ(d.modality, "CT");
      EXPECT_EQ(d.studyDate.year, 2024);
      EXPECT_EQ(d.studyDate.month, 3);
      EXPECT_EQ(d.studyDate.day, 15);
      EXPECT_STREQ(d.seriesInstanceUid, series.written.seriesInstanceUid.c_str());
      EXPECT_STREQ(d.instanceNumberText, std::to_string(k + 1).c_str());
      EXPECT_DOUBLE_EQ(d.kvp, 90);
      EXPECT_STREQ(d.exposureTimeText, "14000");
      // The expected values are already rescaled. Comparing bytes, two per voxel, ignores whether
      // a side is declared signed: -24 and 65512 are the same word.
      const std::vector<int16_t> expected = ExpectedValues(options, k);
      ASSERT_EQ(0, std::memcmp(d.pixelData, expected.data(), expected.size() * 2));
    }
  }
}

// The phantom's anatomy survives the trip through the files: every tissue of the jaws shows up
// with its own Hounsfield value, and each voxel is the phantom's value at that voxel's centre.
TEST(DicomFile, GeneratedVoxelsShowTheJaws) {
  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(100, 100, 60);
  // Noise has to be off because each voxel is compared for equality with the phantom, and the
  // number of distinct values is checked as well.
  options.noiseAmplitude = 0;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const vl::dicomgen::CbctPhantom phantom;
  std::map<int, int> counts;
  int mismatches = 0;
  for (int k = 0; k < options.geometry.slices; ++k) {
    CloseAfter close;
    const auto o = Open(QString::fromStdString(series.written.files[size_t(k)]));
    ASSERT_EQ(o->result, 1) << o->error;
    for (int j = 0; j < 100; ++j) {
      for (int i = 0; i < 100; ++i) {
        // The words are reinterpreted as signed before counting: 64512 becomes -1024. The index j
        // * 100 + i walks row by row and depends on the 100 columns chosen in the geometry above.
        const auto v = static_cast<int16_t>(o->data.pixelData[j * 100 + i]);
        ++counts[v];
        mismatches += v != phantom.Hu(options.geometry.Voxel(i, j, k));
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  namespace hu = vl::dicomgen::hu;
  // Looking up a tissue that never occurred inserts it with count 0, which fails the check here.
  // The size check after the loop therefore guards the other direction: a ninth entry would mean a
  // voxel value that belongs to none of the eight tissues.
  for (const int tissue : {hu::kAir, hu::kSoftTissue, hu::kNerve, hu::kCancellousBone, hu::kPalate,
                           hu::kCorticalBone, hu::kDentin, hu::kEnamel}) {
    EXPECT_GT(counts[tissue], 20) << "HU " << tissue;
  }
  EXPECT_EQ(counts.size(), 8u);
}

// The generator's layout options, as the series loader's tests use them: shuffled file names
// keep each slice's own position and number; a missing slice leaves a gap in the positions.
TEST(DicomFile, GeneratorLayoutOptions) {
  CbctSeriesOptions options = SmallSeries();
  options.shuffleFileNames = true;
  options.missingSlice = 4;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const auto& files = series.written.files;
  // The list keeps one entry per slice, so indices stay equal to slice numbers; the slice left out
  // has an empty path and no file in the folder.
  ASSERT_EQ(files.size(), size_t(options.geometry.slices));
  EXPECT_TRUE(files[4].empty());
  EXPECT_EQ(QDir(series.dir.path()).entryList(QDir::Files).size(), options.geometry.slices - 1);
  int outOfOrder = 0;
  for (int k = 0; k < options.geometry.slices; ++k) {
    if (k == 4) continue;
    // Counts neighbours whose names run backwards. Slice 0 has no predecessor, and slice 5 is left
    // out because its predecessor is the empty path of the missing slice 4.
    outOfOrder += k > 0 && k != 5 && files[size_t(k)] < files[size_t(k - 1)];
    CloseAfter close;
    const auto o = Open(QString::fromStdString(files[size_t(k)]));
    ASSERT_EQ(o->result, 1) << o->error;
    // Numbers are not closed up over the gap: slice 5 still carries "6" although no file carries
    // "5".
    EXPECT_STREQ(o->data.instanceNumberText, std::to_string(k + 1).c_str());
    EXPECT_NEAR(o->data.imagePosition[2], options.geometry.Position(k).z, 1e-6);
  }
  EXPECT_GT(outOfOrder, 0);  // the names do not follow the slices
}

TEST(DicomFile, MultiFrameFileIsDecodedFrameByFrame) {
  CbctSeriesOptions options = SmallSeries();
  options.multiFrame = true;
  options.rescaleIntercept = -1000;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const auto& g = options.geometry;
  const QString path = QString::fromStdString(series.written.files[0]);
  const QByteArray name = QFile::encodeName(path);
  {
    CloseAfter close;
    const auto o = Open(path);
    ASSERT_EQ(o->result, 1) << o->error;
    // For a multi-frame file a successful open delivers the header and the frame positions but no
    // voxels; those are fetched separately through GetMultiFrameImage. Code that takes result 1 as
    // a promise of pixelData would dereference null here.
    EXPECT_EQ(o->data.pixelData, nullptr);
    EXPECT_EQ(o->data.numberOfFrames, g.slices);
    ASSERT_EQ(o->data.framePositionCount, g.slices);
    for (int k = 0; k < g.slices; ++k) {
      const auto p = g.Position(k);
      // The positions are stored as all x, then all y, then all z, with the frame count as stride.
      // With 10 frames, frame 2 has its coordinates at indices 2, 12 and 22.
      EXPECT_NEAR(o->data.framePositions[0 * g.slices + k], p.x, 1e-6);
      EXPECT_NEAR(o->data.framePositions[1 * g.slices + k], p.y, 1e-6);
      EXPECT_NEAR(o->data.framePositions[2 * g.slices + k], p.z, 1e-6);
    }
  }

  // The call takes the frame size in bytes, while the pointer arithmetic below counts voxels; a
  // frame of 4 x 3 voxels would be 24 bytes but 12 elements.
  const int frameBytes = g.columns * g.rows * 2;
  const size_t frame = size_t(g.columns) * g.rows;
  char error[kDicomErrorTextSize] = {};
  // Every frame, with a guard frame behind the buffer the call is given.
  std::vector<int16_t> buffer(frame * (g.slices + 1), 0x5A5A);
  // Frame index -1 asks for all frames, laid end to end in the buffer; an index from 0 up asks for
  // that single frame.
  ASSERT_EQ(GetMultiFrameImage(name.constData(), buffer.data(), g.slices, frameBytes, error, -1), 1) << error;
  for (int k = 0; k < g.slices; ++k) {
    const std::vector<int16_t> expected = ExpectedValues(options, k);
    ASSERT_EQ(0, std::memcmp(buffer.data() + frame * k, expected.data(), frameBytes)) << "frame " << k;
  }
  EXPECT_EQ(buffer[frame * g.slices], 0x5A5A);

  // One frame by index.
  std::vector<int16_t> one(frame * 2, 0x5A5A);
  // The third frame must land at the start of the buffer, not at its place in the volume, so a
  // buffer for one frame is enough. The second half of the vector is the guard.
  ASSERT_EQ(GetMultiFrameImage(name.constData(), one.data(), 1, frameBytes, error, 2), 1) << error;
  EXPECT_EQ(0, std::memcmp(one.data(), ExpectedValues(options, 2).data(), frameBytes));
  EXPECT_EQ(one[frame], 0x5A5A);
  // Valid indices end at g.slices - 1, so the frame count itself is the smallest index past the
  // end.
  EXPECT_EQ(GetMultiFrameImage(name.constData(), one.data(), 1, frameBytes, error, g.slices), 0);  // no such frame

  // A buffer for fewer frames than the file holds, or of another frame size: failure, and
  // nothing written past what the caller gave.
  std::fill(buffer.begin(), buffer.end(), int16_t{0x5A5A});
  EXPECT_EQ(GetMultiFrameImage(name.constData(), buffer.data(), g.slices - 1, frameBytes, error, -1), 0);
  EXPECT_NE(std::string(error).find("frames"), std::string::npos) << error;
  EXPECT_EQ(buffer[frame * (g.slices - 1)], 0x5A5A);
  EXPECT_EQ(GetMultiFrameImage(name.constData(), buffer.data(), g.slices, frameBytes - 2, error, -1), 0);
  EXPECT_EQ(GetMultiFrameImage(name.constData(), nullptr, g.slices, frameBytes, error, -1), 0);
}

TEST(DicomFile, UndecodableMultiFrameFileIsReportedAsFailure) {
  // The recorder must exist before the call, because this failure is checked through the message
  // it captures and not through the error buffer.
  vltest::MessageRecorder messages;
  QTemporaryDir dir;
  const QString path = dir.filePath("not-dicom.dcm");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(1000, 'x'));
  f.close();
  std::vector<int16_t> buffer(16);
  char error[kDicomErrorTextSize] = {};
  EXPECT_EQ(GetMultiFrameImage(QFile::encodeName(path).constData(), buffer.data(), 1, 32, error, -1), 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Unrecognised multiframe image format.");
}

// Small single-frame files with one attribute changed from a valid 4 x 3 image.
struct BadCase {
  const char* name;
  std::function<void(DcmDataset&)> change;
  const char* error;  // part of the expected error text; null when the file must load
};

TEST(DicomFile, ImagesTheVolumeCannotHoldAreRefused) {
  const std::vector<uint16_t> pixels(12, 7);
  const BadCase cases[] = {
      {"valid", [](DcmDataset&) {}, nullptr},
      {"no pixel data", [](DcmDataset& d) { delete d.remove(DCM_PixelData); }, "Error: no image data element"},
      {"8-bit single frame",
       [](DcmDataset& d) {
         // Allocated, stored and high bit are changed together, and the pixel data shrinks to 12
         // single bytes. The header stays consistent, so the depth is the only ground for refusal.
         d.putAndInsertUint16(DCM_BitsAllocated, 8);
         d.putAndInsertUint16(DCM_BitsStored, 8);
         d.putAndInsertUint16(DCM_HighBit, 7);
         const std::vector<Uint8> bytes(12, 3);
         d.putAndInsertUint8Array(DCM_PixelData, bytes.data(), 12);
       },
       "unsupported bits allocated (8)"},
      {"RGB",
       [](DcmDataset& d) {
         // 36 samples are 12 pixels of three, so the length is right and the sample count alone
         // must cause the refusal.
         d.putAndInsertUint16(DCM_SamplesPerPixel, 3);
         d.putAndInsertString(DCM_PhotometricInterpretation, "RGB");
         d.putAndInsertUint16(DCM_PlanarConfiguration, 0);
         const std::vector<uint16_t> rgb(36, 1);
         d.putAndInsertUint16Array(DCM_PixelData, rgb.data(), 36);
       },
       "unsupported samples per pixel (3)"},
      {"short pixel data, no rescale",
       [](DcmDataset& d) {
         // Five words are 10 bytes where the 3 x 4 image needs 24.
         const std::vector<uint16_t> few(5, 1);
         d.putAndInsertUint16Array(DCM_PixelData, few.data(), 5);
       },
       "Error: data element to small"},
      {"short pixel data, rescale due",
       [](DcmDataset& d) {
         // The same short data with a rescale requested. Rescaling walks over all 12 voxels, so
         // the length has to be refused on this path too, before anything touches the words behind
         // the fifth.
         const std::vector<uint16_t> few(5, 1);
         d.putAndInsertUint16Array(DCM_PixelData, few.data(), 5);
         d.putAndInsertString(DCM_RescaleIntercept, "-1024");
       },
       "Error: data element to small"},
      {"zero rows", [](DcmDataset& d) { d.putAndInsertUint16(DCM_Rows, 0); }, "Error: invalid image size"},
      {"rows with a decimal-string VR",
       [](DcmDataset& d) {
         // Rows is normally an unsigned short, and the typed put functions would create it that
         // way, so the decimal-string element is built by hand. The dataset takes ownership of an
         // inserted element, which is why it is not deleted here.
         delete d.remove(DCM_Rows);
         auto* rows = new DcmDecimalString(DcmTag(DCM_Rows, EVR_DS));
         rows->putString("3");
         d.insert(rows, true);
       },
       "Error: invalid image size"},
      {"pixel data as OB words", [](DcmDataset& d) { d.findAndDeleteElement(DCM_PixelData);
         const std::vector<Uint8> bytes(24, 0);
         // 24 bytes are exactly the 12 words of 16 bits the image needs. The byte representation
         // alone is no ground for refusal, so this row must load.
         auto* p = new DcmOtherByteOtherWord(DcmTag(DCM_PixelData, EVR_OB));
         p->putUint8Array(bytes.data(), 24);
         d.insert(p, true);
       }, nullptr},
      {"2001 frames",
       [](DcmDataset& d) {
         d.putAndInsertString(DCM_NumberOfFrames, "2001");
         // The data is complete, 12 x 2001 = 24012 words, so the refusal comes from the frame
         // count and not from the length.
         const std::vector<uint16_t> many(12 * 2001, 1);
         d.putAndInsertUint16Array(DCM_PixelData, many.data(), static_cast<unsigned long>(many.size()));
       },
       "Error: too many frames (2001)"},
      {"frame count not a number", [](DcmDataset& d) { d.putAndInsertString(DCM_NumberOfFrames, "many"); },
       "Error: invalid number of frames"},
      {"multi-frame data shorter than its frames",
       [](DcmDataset& d) { d.putAndInsertString(DCM_NumberOfFrames, "3"); }, "Error: data element to small"},
  };
  QTemporaryDir dir;
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    DcmFileFormat file;
    FillMinimalImage(*file.getDataset(), 3, 4, pixels);
    c.change(*file.getDataset());
    const QString path = dir.filePath(QString::fromUtf8(c.name).replace(' ', '_') + ".dcm");
    ASSERT_TRUE(Save(file, path));
    CloseAfter close;
    const auto o = Open(path);
    if (c.error == nullptr) {
      EXPECT_EQ(o->result, 1) << o->error;
      ASSERT_NE(o->data.pixelData, nullptr);
      continue;
    }
    EXPECT_EQ(o->result, 0);
    EXPECT_NE(std::string(o->error).find(c.error), std::string::npos) << o->error;
    // A refusal must also leave the pointer null, so a caller that looks at the pointer instead of
    // the result finds no image either.
    EXPECT_EQ(o->data.pixelData, nullptr);
  }
}

TEST(DicomFile, DamagedFilesAndOddPathsFailCleanly) {
  CbctSeriesOptions options = SmallSeries();
  options.geometry.slices = 1;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  // The source lies in the folder of the series and is copied again further down, so the series
  // object has to live until the end of the test.
  QFile source(QString::fromStdString(series.written.files[0]));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray valid = source.readAll();
  QTemporaryDir dir;

  struct Case {
    const char* name;
    QByteArray bytes;
    bool loads;
  };
  // The cuts fall at different stages of parsing. 200 bytes cover the 128-byte preamble, the
  // 4-byte "DICM" mark and 68 bytes of what follows; dropping the last 100 bytes leaves the header
  // whole and the pixel element shorter than its stated length.
  const Case cases[] = {
      {"empty", QByteArray(), false},
      {"random bytes", QByteArray(4096, '\x9c'), false},
      {"header only", valid.left(200), false},
      {"cut in the pixel data", valid.left(valid.size() - 100), false},
      {"cut in the middle", valid.left(valid.size() / 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromUtf8(c.name).replace(' ', '_'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    CloseAfter close;
    const auto o = Open(path);
    EXPECT_EQ(o->result, c.loads ? 1 : 0);
    EXPECT_GT(std::strlen(o->error), 0u);
  }

  // Names: empty, missing, non-ASCII, a path of 1,100 bytes, a name longer than the file system
  // allows.
  {
    CloseAfter close;
    ImageDicomData data;
    ClearImageDicomData(data);
    char error[kDicomErrorTextSize] = {};
    EXPECT_EQ(OpenDicomFile("", data, error), 0);
    EXPECT_STREQ(error, "Error: invalid filename: <empty string>");
    EXPECT_EQ(OpenDicomFile(nullptr, data, error), 0);
    EXPECT_EQ(OpenDicomFile(QFile::encodeName(dir.filePath("missing.dcm")).constData(), data, error), 0);
    EXPECT_GT(std::strlen(error), 0u);
  }
  QString longFolder = dir.path();
  // Each pass adds 101 bytes and the loop stops at 990 or more, so the folder path ends between
  // 990 and 1090 bytes and leaves 9 to 109 for the file name. From a 20-byte temporary path, ten
  // passes give 1030, and a slash with 69 letters completes 1100. No single component comes near
  // the usual limit of 255 bytes.
  while (QFile::encodeName(longFolder).size() < 1100 - 110) {
    longFolder += "/" + QString(100, QChar('d'));
  }
  ASSERT_TRUE(QDir().mkpath(longFolder));
  const QString longPath = longFolder + "/" + QString(1100 - QFile::encodeName(longFolder).size() - 1, QChar('f'));
  ASSERT_EQ(QFile::encodeName(longPath).size(), 1100);
  const QString names[] = {dir.filePath(QString::fromUtf8("Schädel_Кость_顎.dcm")), longPath};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QFile::copy(source.fileName(), name));
    CloseAfter close;
    const auto o = Open(name);
    EXPECT_EQ(o->result, 1) << o->error;
  }
  {
    CloseAfter close;
    const auto o = Open(dir.filePath(QString(300, QChar('n'))));
    EXPECT_EQ(o->result, 0);
    EXPECT_GT(std::strlen(o->error), 0u);
  }
  // An error text is cut to the caller's buffer.
  {
    CloseAfter close;
    ImageDicomData data;
    ClearImageDicomData(data);
    // The buffer is larger than the size passed in, so an overrun can be seen. With a size of 6,
    // five letters and the terminating NUL fill indices 0 to 5, and index 6 must keep its 'x'.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(OpenDicomFile("", data, small, 6), 0);
    EXPECT_STREQ(small, "Error");
    EXPECT_EQ(small[6], 'x');
  }
}

// A compressed file of 2 KB that claims a huge image is refused before the decoder allocates
// the gigabytes it claims (found by fuzzing: DCMTK allocates the whole claimed size up front).
TEST(DicomFile, SmallCompressedFileClaimingAHugeImageIsRefused) {
  CbctSeriesOptions options = SmallSeries();
  options.geometry.slices = 1;
  options.jpegLossless = true;
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  struct Case {
    uint16_t rows, columns;
    const char* frames;
  };
  // At two bytes per voxel the claims are about 2.1 GB, 6.4 GB and 17 TB. The first still fits a
  // signed 32-bit integer, the others exceed 32 bits altogether, so a size computed in a narrow
  // type could wrap to something harmless-looking.
  const Case cases[] = {{65535, 16000, "1"}, {4000, 4000, "200"}, {65535, 65535, "2000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " x " + c.frames);
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(series.written.files[0].c_str()).good());
    file.getDataset()->putAndInsertUint16(DCM_Rows, c.rows);
    file.getDataset()->putAndInsertUint16(DCM_Columns, c.columns);
    file.getDataset()->putAndInsertString(DCM_NumberOfFrames, c.frames);
    const QString path = QString::fromStdString(series.written.files[0]) + ".huge";
    // Only the header values were changed and no other representation is requested, so the short
    // compressed stream is written as it stands and the file stays small.
    ASSERT_TRUE(file.saveFile(QFile::encodeName(path).constData(), EXS_JPEGProcess14SV1).good());
    CloseAfter close;
    const auto o = Open(path);
    EXPECT_EQ(o->result, 0);
    EXPECT_NE(std::string(o->error).find("Error: image too large"), std::string::npos) << o->error;
  }
}

// Files without the optional attributes: the record keeps the documented defaults.
TEST(DicomFile, MissingAttributesKeepTheirDefaults) {
  QTemporaryDir dir;
  DcmFileFormat file;
  FillMinimalImage(*file.getDataset(), 3, 4, std::vector<uint16_t>(12, 100));
  const QString path = dir.filePath("minimal.dcm");
  ASSERT_TRUE(Save(file, path));
  CloseAfter close;
  const auto o = Open(path);
  ASSERT_EQ(o->result, 1) << o->error;
  const ImageDicomData& d = o->data;
  const double axial[6] = {1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.imageOrientation[i], axial[i]);
  EXPECT_EQ(d.pixelSpacing[0], 1);
  EXPECT_EQ(d.pixelSpacing[1], 1);
  // -1 marks an absent date, and likewise an absent kvp or dose below, so that absence cannot be
  // confused with a stored 0.
  EXPECT_EQ(d.studyDate.year, -1);
  EXPECT_EQ(d.seriesDate.year, -1);
  EXPECT_EQ(d.rescaleSlope, 1);
  EXPECT_EQ(d.rescaleIntercept, 0);
  EXPECT_EQ(d.sliceThickness, 1);
  EXPECT_EQ(d.numberOfFrames, 1);
  EXPECT_EQ(d.kvp, -1);
  EXPECT_EQ(d.doseAreaProduct, -1);
  EXPECT_EQ(d.framePositionCount, 0);  // no Image Position anywhere
  EXPECT_STREQ(d.patientName, "");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d.pixelData[i], 100);  // not rescaled
}

TEST(DicomFile, RescaleFollowsSlopeInterceptAndModality) {
  struct Case {
    const char* name;
    const char* modality;
    uint16_t stored;
    const char* slope;  // null: attribute absent
    const char* intercept;
    uint16_t expected;
  };
  // The signedness of the stored word depends on the modality: 40000 halves to 20000 for PT, but
  // for CT it is 40000 - 65536 = -25536 and halves to -12768. A slope of 0 skips the
  // multiplication, so 1000 becomes 1100 and not 100. Fractions are cut toward zero: -3 * 2.5 =
  // -7.5 gives -7.
  const Case cases[] = {
      {"no rescale attributes", "CT", 1000, nullptr, nullptr, 1000},
      {"slope 1, intercept -1024", "CT", 1000, "1", "-1024", static_cast<uint16_t>(-24)},
      {"slope 0, intercept 100 adds without multiplying", "CT", 1000, "0", "100", 1100},
      {"truncated toward zero", "CT", static_cast<uint16_t>(-3), "2.5", "0", static_cast<uint16_t>(-7)},
      {"PET counts above 32767 are unsigned", "PT", 40000, "0.5", "0", 20000},
      {"CT words are signed", "CT", 40000, "0.5", "0", static_cast<uint16_t>(-12768)},
      {"low 16 bits kept", "CT", 30000, "2", "0", static_cast<uint16_t>(60000)},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DcmFileFormat file;
    // Two equal pixels, both checked later, so a rescale that stopped after the first voxel would
    // be noticed.
    FillMinimalImage(*file.getDataset(), 1, 2, {c.stored, c.stored});
    file.getDataset()->putAndInsertString(DCM_Modality, c.modality);
    if (c.slope != nullptr) file.getDataset()->putAndInsertString(DCM_RescaleSlope, c.slope);
    if (c.intercept != nullptr) file.getDataset()->putAndInsertString(DCM_RescaleIntercept, c.intercept);
    const QString path = dir.filePath("rescale.dcm");
    ASSERT_TRUE(Save(file, path));
    CloseAfter close;
    const auto o = Open(path);
    ASSERT_EQ(o->result, 1) << o->error;
    EXPECT_EQ(o->data.pixelData[0], c.expected);
    EXPECT_EQ(o->data.pixelData[1], c.expected);
  }
}

TEST(DicomFile, RescaleShortIntDataIsTheSignedRescale) {
  struct Case {
    int16_t value;
    double slope, intercept;
    int16_t expected;
  };
  // The product is cut to an integer before the intercept is added: 3 * 2.5 = 7.5 becomes 7, and
  // adding 0.9 still gives 7, whereas a single cut at the end would give 8. A product that is NaN
  // or far out of range counts as 0, so NAN with intercept 5 gives 5. Otherwise the low 16 bits
  // are kept: 60000 reads as -5536, and 32768 wraps to -32768.
  const Case cases[] = {
      {1000, 1, -1024, -24},  {7, 0, 5, 12},       {-3, 2.5, 0, -7},      {3, 2.5, 0.9, 7},
      {30000, 2, 0, -5536},   {100, 1e300, 0, 0},  {100, NAN, 5, 5},      {-32768, -1, 0, -32768},
  };
  for (const Case& c : cases) {
    int16_t v[2] = {c.value, c.value};
    RescaleShortIntData(v, c.slope, c.intercept, 2);
    EXPECT_EQ(v[0], c.expected) << c.value << " * " << c.slope << " + " << c.intercept;
    EXPECT_EQ(v[1], c.expected);
  }
  RescaleShortIntData(nullptr, 2, 3, 5);  // nothing to do, no crash
}

TEST(DicomFile, SuvFactorFromDoseOrPrivateElement) {
  QTemporaryDir dir;
  {
    DcmFileFormat file;
    DcmDataset& d = *file.getDataset();
    FillMinimalImage(d, 1, 1, {1});
    d.putAndInsertString(DCM_Modality, "PT");
    d.putAndInsertString(DCM_PatientWeight, "80");
    d.putAndInsertString(DCM_AcquisitionTime, "110000");
    // The item belongs to the dataset; this pointer only borrows it for filling in the values.
    DcmItem* info = nullptr;
    ASSERT_TRUE(d.findOrCreateSequenceItem(DCM_RadiopharmaceuticalInformationSequence, info).good());
    info->putAndInsertString(DCM_RadiopharmaceuticalStartTime, "100000");
    info->putAndInsertString(DCM_RadionuclideHalfLife, "3600");
    info->putAndInsertString(DCM_RadionuclideTotalDose, "400000000");
    const QString path = dir.filePath("suv.dcm");
    ASSERT_TRUE(Save(file, path));
    CloseAfter close;
    const auto o = Open(path);
    ASSERT_EQ(o->result, 1) << o->error;
    // The weight counts in grams, and the dose is decayed from injection to acquisition. 10:00 to
    // 11:00 is 3600 s, one half-life, so 400000000 halves to 200000000 and the factor is 80000 /
    // 200000000 = 0.0004.
    EXPECT_NEAR(o->data.suvFactor, 80 * 1000.0 / (400000000 * 0.5), 1e-12);  // one half-life later
  }
  {
    DcmFileFormat file;
    DcmDataset& d = *file.getDataset();
    FillMinimalImage(d, 1, 1, {1});
    d.putAndInsertString(DCM_RescaleSlope, "4");
    // Here the factor comes from the private element instead of a dose. It is divided by the
    // rescale slope: 0.002 / 4 = 0.0005.
    auto* suv = new DcmDecimalString(DcmTag(0x7053, 0x1000, EVR_DS));
    suv->putString("0.002");
    d.insert(suv, true);
    const QString path = dir.filePath("suv-private.dcm");
    ASSERT_TRUE(Save(file, path));
    CloseAfter close;
    const auto o = Open(path);
    ASSERT_EQ(o->result, 1) << o->error;
    EXPECT_NEAR(o->data.suvFactor, 0.0005, 1e-15);
  }
}

}  // namespace
