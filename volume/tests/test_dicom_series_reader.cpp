// DicomSeriesReader on generated CBCT series: voxels, slice order and positions against the
// generator's own values, step and reduction, the JPEG-lossless copy, and the failures and
// warnings a read in sequence would report, whichever thread meets them first.

#include "DicomFile.h"
#include "DicomSeriesReader.h"
#include "DicomTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace vltest::dicom;
using vl::DicomSeriesReader;
using vl::dicomgen::CbctSeriesOptions;
using Status = DicomSeriesReader::Status;
using Warning = DicomSeriesReader::Warning;

// A read with its own volume buffer.
struct Read {
  // Owns the voxels that result.voxels points to, so the result's voxels can be used only as long
  // as this Read lives.
  std::unique_ptr<int16_t[]> buffer;
  size_t allocated = 0;
  int allocations = 0;
  DicomSeriesReader::Result result;

  // Slices are packed without gaps, so slice k starts k * columns * rows voxels in. The casts to
  // size_t come before the products, which keeps a large volume from overflowing int.
  const int16_t* Slice(int k) const {
    return result.voxels + size_t(k) * size_t(result.dims[0]) * size_t(result.dims[1]);
  }
};

// Runs one read and keeps its buffer with its result. The Read lives on the heap because the
// allocate callback holds a raw pointer to it, which stays valid when the unique_ptr is returned.
std::unique_ptr<Read> ReadSeries(const QStringList& files, int step = 1, int reduction = 1, int threads = 0,
                                 bool windowFromFiles = true) {
  auto read = std::make_unique<Read>();
  DicomSeriesReader::Request request;
  request.files = files;
  request.step = step;
  request.reduction = reduction;
  request.threads = threads;
  request.windowFromFiles = windowFromFiles;
  Read* r = read.get();
  request.allocate = [r](size_t count) {
    ++r->allocations;
    r->allocated = count;
    // The array is not initialised, so a voxel the reader leaves out holds an indeterminate value,
    // not a dependable zero. A second call would free the first buffer, which is why the calls are
    // counted.
    r->buffer.reset(new int16_t[count]);
    return r->buffer.get();
  };
  read->result = DicomSeriesReader::Read(request);
  return read;
}

double Component(const vl::dicomgen::Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Keeps the generator's order, so a list index is also the slice number that Position() and
// ExpectedValues() take.
QStringList Files(const GeneratedSeries& series) {
  QStringList files;
  for (const std::string& f : series.written.files) files << QString::fromStdString(f);
  return files;
}

// Writes a changed copy of `source` to `target`.
void WriteChanged(const QString& source, const QString& target, const std::function<void(DcmDataset&)>& change) {
  DcmFileFormat file;
  // A failed assertion returns from this helper only. The calling test goes on, with `target`
  // possibly not written.
  ASSERT_TRUE(file.loadFile(QFile::encodeName(source).constData()).good());
  // DCMTK may leave large values in the file until they are needed. Loading them now makes the
  // copy independent of `source` before it is edited and saved.
  ASSERT_TRUE(file.loadAllDataIntoMemory().good());
  change(*file.getDataset());
  ASSERT_TRUE(Save(file, target));
}

// The reason OpenDicomFile gives for a file.
std::string OpenError(const QString& path) {
  ImageDicomData data;
  // The struct is cleared before the open, and the file is closed whether or not the open
  // succeeded, so one call leaves nothing open for the next.
  ClearImageDicomData(data);
  char error[kDicomErrorTextSize] = {};
  const int ok = OpenDicomFile(QFile::encodeName(path).constData(), data, error);
  CloseDicomFile();
  // A file that opens gives a text of its own instead of an empty error, so a comparison with a
  // reader's message can't match by accident.
  return ok ? std::string("(opens)") : std::string(error);
}

TEST(DicomSeriesReader, ReadsEveryVoxelInReadingOrder) {
  struct Case {
    const char* name;
    int size;
    double slope, intercept;
    bool jpeg;
    int threads;
  };
  const Case cases[] = {
      {"64^3, slope 1, intercept -1024", 64, 1, -1024, false, 0},
      {"64^3 JPEG lossless", 64, 1, -1024, true, 0},
      {"64^3 on one thread", 64, 1, -1024, false, 1},
      {"slope 0.5, intercept -1000.5", 40, 0.5, -1000.5, false, 0},
      {"no rescale", 40, 1, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CbctSeriesOptions options;
    // For size 64 this gives 64 columns, 56 rows and 64 slices. Unequal columns and rows also make
    // swapped dimensions show up.
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(c.size, c.size - 8, c.size);  // non-square pixels
    options.geometry.tiltDegrees = 10;
    options.rescaleSlope = c.slope;
    options.rescaleIntercept = c.intercept;
    options.jpegLossless = c.jpeg;
    GeneratedSeries series(options);
    ASSERT_TRUE(series.ok) << series.error;
    const auto& g = options.geometry;
    const auto read = ReadSeries(Files(series), 1, 1, c.threads);
    const auto& r = read->result;
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_TRUE(r.warnings.empty());
    ASSERT_EQ(read->allocations, 1);
    // The reader fills the caller's buffer itself: the result points to the very address that
    // allocate returned.
    ASSERT_EQ(r.voxels, read->buffer.get());
    EXPECT_EQ(r.dims[0], g.columns);
    EXPECT_EQ(r.dims[1], g.rows);
    ASSERT_EQ(r.dims[2], g.slices);
    // The count passed to allocate is in voxels, not bytes: 64 * 56 * 64 = 229376 for the first
    // case.
    EXPECT_EQ(read->allocated, size_t(g.columns) * g.rows * g.slices);
    EXPECT_NEAR(r.spacing[0], g.columnSpacing, 1e-9);
    EXPECT_NEAR(r.spacing[1], g.rowSpacing, 1e-9);
    EXPECT_TRUE(r.windowRead);
    EXPECT_EQ(r.windowWidth, int(options.windowWidth));
    EXPECT_EQ(r.windowLevel, int(options.windowCenter));
    ASSERT_TRUE(r.firstSlice);
    EXPECT_STREQ(r.firstSlice->patientName, options.patientName.c_str());
    // The header of the first slice outlives the read, but its pixel pointer must be null: pixels
    // are reached through the volume only.
    EXPECT_EQ(r.firstSlice->pixelData, nullptr);
    const auto row = g.RowDirection(), column = g.ColumnDirection();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(r.rowDirection[i], Component(row, i), 1e-6);
      EXPECT_NEAR(r.columnDirection[i], Component(column, i), 1e-6);
    }
    // Slice 0 is the last file of the list.
    ASSERT_EQ(r.slicePositions.size(), size_t(3 * g.slices));
    for (int k = 0; k < g.slices; ++k) {
      SCOPED_TRACE(k);
      // With 64 slices, slice 0 comes from file 63 and slice 63 from file 0.
      const int file = g.slices - 1 - k;
      const auto position = g.Position(file);
      // Positions are stored by component: x of all slices, then all y, then all z. With 64 slices
      // the z of slice 3 is at 2 * 64 + 3 = 131.
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.slicePositions[size_t(i * g.slices + k)], Component(position, i), 1e-4);
      const std::vector<int16_t> expected = ExpectedValues(options, file);
      // Compares whole slices and stops at the first wrong one, so a broken read doesn't print a
      // failure for each slice after it.
      ASSERT_EQ(std::vector<int16_t>(read->Slice(k), read->Slice(k) + expected.size()), expected);
    }
  }
}

TEST(DicomSeriesReader, StepAndReductionPickFilesAndPixels) {
  struct Case {
    int step, reduction;
    bool jpeg;
  };
  const Case cases[] = {{2, 1, false}, {1, 2, false}, {3, 2, false}, {2, 2, true}, {4, 3, false}};
  // Each series is generated once per encoding and shared by the cases of that encoding; the
  // others are skipped inside the loop.
  for (const bool jpeg : {false, true}) {
    CbctSeriesOptions options;
    options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(64, 60, 10);
    options.jpegLossless = jpeg;
    GeneratedSeries series(options);
    ASSERT_TRUE(series.ok) << series.error;
    const auto& g = options.geometry;
    for (const Case& c : cases) {
      if (c.jpeg != jpeg) continue;
      SCOPED_TRACE(testing::Message() << "step " << c.step << ", reduction " << c.reduction << (jpeg ? ", JPEG" : ""));
      const auto read = ReadSeries(Files(series), c.step, c.reduction);
      const auto& r = read->result;
      ASSERT_EQ(r.status, Status::Ok);
      // Rounds up, since a started step still gives a slice: 10 files at step 3 give 12 / 3 = 4,
      // at step 4 they give 13 / 4 = 3.
      const int slices = (10 + c.step - 1) / c.step;
      // Pixels round down instead: at reduction 3, 64 columns become 21 and the remainder is
      // dropped, while 60 rows become 20.
      ASSERT_EQ(r.dims[0], 64 / c.reduction);
      ASSERT_EQ(r.dims[1], 60 / c.reduction);
      ASSERT_EQ(r.dims[2], slices);
      EXPECT_NEAR(r.spacing[0], g.columnSpacing * c.reduction, 1e-9);
      EXPECT_NEAR(r.spacing[1], g.rowSpacing * c.reduction, 1e-9);
      for (int k = 0; k < slices; ++k) {
        // The last file of the list is the first one read at each step. Step 4 picks 9, 5, 1 and
        // step 3 picks 9, 6, 3, 0.
        const int file = 9 - k * c.step;  // list indices 9, 9 - step, ...
        SCOPED_TRACE(file);
        EXPECT_NEAR(r.slicePositions[size_t(2 * slices + k)], g.Position(file).z, 1e-4);
        const std::vector<int16_t> expected = ExpectedValues(options, file);
        const int16_t* slice = read->Slice(k);
        int wrong = 0;
        for (int y = 0; y < r.dims[1]; ++y) {
          for (int x = 0; x < r.dims[0]; ++x) {
            // Reduction picks pixels and doesn't average them. At reduction 2, output pixel (5, 2)
            // must equal source pixel (10, 4), which is index 4 * 64 + 10 = 266.
            wrong += slice[y * r.dims[0] + x] != expected[size_t(y * c.reduction * 64 + x * c.reduction)];
          }
        }
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

TEST(DicomSeriesReader, JpegLosslessCopyGivesTheSameVolume) {
  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(64, 64, 16);
  GeneratedSeries plain(options);
  // Only the encoding changes between the two series, so any difference in the volumes comes from
  // the JPEG path.
  options.jpegLossless = true;
  GeneratedSeries jpeg(options);
  ASSERT_TRUE(plain.ok && jpeg.ok) << plain.error << jpeg.error;
  const auto a = ReadSeries(Files(plain));
  const auto b = ReadSeries(Files(jpeg));
  ASSERT_EQ(a->result.status, Status::Ok);
  ASSERT_EQ(b->result.status, Status::Ok);
  // Must hold before std::equal runs, because that call takes its length from the first buffer
  // alone.
  ASSERT_EQ(a->allocated, b->allocated);
  EXPECT_TRUE(std::equal(a->buffer.get(), a->buffer.get() + a->allocated, b->buffer.get()));
  EXPECT_EQ(a->result.slicePositions, b->result.slicePositions);
}

// Files that end a read, put into a list of ten good ones.  The list is read from its end, so
// the failure reported is the bad file with the highest list index, whichever pass (header or
// pixels) finds it; warnings count only up to it.
TEST(DicomSeriesReader, FirstFailureInReadingOrderIsReported) {
  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(64, 64, 10);
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  CbctSeriesOptions smallerOptions = options;
  smallerOptions.geometry.columns = 56;
  smallerOptions.geometry.rows = 48;
  // One slice is enough here: only files[0] is used, as a stand-alone file of another size.
  smallerOptions.geometry.slices = 1;
  GeneratedSeries smaller(smallerOptions);
  ASSERT_TRUE(smaller.ok) << smaller.error;

  QTemporaryDir dir;
  const QStringList good = Files(series);
  const QString garbage = dir.filePath("garbage.dcm");
  {
    // The inner scope closes the file, so its 3000 bytes are on disk before a read tries to open
    // it.
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'x'));
  }
  const QString missing = dir.filePath("missing.dcm");
  const QString eightBit = dir.filePath("eight.dcm");
  // Depth, stored bits, high bit and the 64 * 64 bytes of pixel data all agree with each other, so
  // the file differs from the good ones in its bit depth, not by being damaged.
  WriteChanged(good[0], eightBit, [](DcmDataset& d) {
    d.putAndInsertUint16(DCM_BitsAllocated, 8);
    d.putAndInsertUint16(DCM_BitsStored, 8);
    d.putAndInsertUint16(DCM_HighBit, 7);
    const std::vector<Uint8> bytes(64 * 64, 3);
    d.putAndInsertUint8Array(DCM_PixelData, bytes.data(), 64 * 64);
  });
  // Found only when its pixels are read: the header is fine, the pixel data is too short.
  const QString shortPixels = dir.filePath("short.dcm");
  WriteChanged(good[0], shortPixels, [](DcmDataset& d) {
    // 3840 values where the 64 x 64 header calls for 4096.
    const std::vector<uint16_t> few(64 * 60, 1);
    d.putAndInsertUint16Array(DCM_PixelData, few.data(), static_cast<unsigned long>(few.size()));
  });
  const QString multiFrame = dir.filePath("multi.dcm");
  WriteChanged(good[0], multiFrame, [](DcmDataset& d) {
    d.putAndInsertString(DCM_NumberOfFrames, "2");
    // Pixel data for both frames is present, so the frame count is what sets this file apart, not
    // missing data.
    const std::vector<uint16_t> two(64 * 64 * 2, 1);
    d.putAndInsertUint16Array(DCM_PixelData, two.data(), static_cast<unsigned long>(two.size()));
  });
  const QString otherSize = QString::fromStdString(smaller.written.files[0]);

  struct Case {
    const char* name;
    std::vector<std::pair<int, QString>> replaced;  // list index, file
    Status status;
    // Of the files that end a read, this is the one with the highest index. A file of another size
    // only warns and is never the one reported.
    int failing;  // list index of the reported file
    std::vector<Warning> warnings;
  };
  // In the first case the files are read as 9, 8, 7, so index 7 is reported and index 3 never
  // counts. In the third, index 6 must win although its fault shows only with the pixels and the
  // header of index 4 is already unreadable.
  const Case cases[] = {
      {"two unreadable files", {{3, garbage}, {7, missing}}, Status::OpenFailed, 7, {}},
      {"unreadable before short pixels", {{6, shortPixels}, {8, garbage}}, Status::OpenFailed, 8, {}},
      {"short pixels before unreadable", {{4, garbage}, {6, shortPixels}}, Status::OpenFailed, 6, {}},
      {"8-bit file", {{2, garbage}, {5, eightBit}}, Status::Not16Bit, 5, {}},
      {"multi-frame file", {{5, multiFrame}}, Status::CopyFailed, 5, {}},
      // Read second, it shrinks the volume; the two full-size files read after it differ again.
      {"other size read before the failure", {{5, garbage}, {8, otherSize}}, Status::OpenFailed, 5,
       {Warning::DimensionsDiffer, Warning::DimensionsDiffer, Warning::DimensionsDiffer}},
      {"other size read after the failure", {{2, otherSize}, {5, garbage}}, Status::OpenFailed, 5, {}},
  };
  for (const Case& c : cases) {
    // Runs each case on one thread and with the default setting 0; the outcome must not depend on
    // which thread meets a bad file first.
    for (const int threads : {1, 0}) {
      SCOPED_TRACE(testing::Message() << c.name << ", threads " << threads);
      // A fresh copy each time, so replacements from one case don't reach the next.
      QStringList files = good;
      for (const auto& [index, file] : c.replaced) files[index] = file;
      const auto read = ReadSeries(files, 1, 1, threads);
      const auto& r = read->result;
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.failedPath, files[c.failing]);
      EXPECT_EQ(r.warnings, c.warnings);
      if (c.status == Status::OpenFailed) {
        // The reader must pass on the text that OpenDicomFile gives for the same file when it is
        // opened alone.
        EXPECT_EQ(r.errorText.toStdString(), OpenError(files[c.failing]));
      }
    }
  }
}

TEST(DicomSeriesReader, SmallerImagesCropTheVolumeWithAWarning) {
  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(64, 64, 6);
  GeneratedSeries series(options);
  // Still six slices, so file i of the smaller series can take the place of file i in the full
  // one.
  CbctSeriesOptions smallerOptions = options;
  smallerOptions.geometry.columns = 56;
  smallerOptions.geometry.rows = 48;
  GeneratedSeries smaller(smallerOptions);
  ASSERT_TRUE(series.ok && smaller.ok) << series.error << smaller.error;

  // Reading order is list index 5, 4, ... 0.  Every file after a differing one differs from the
  // volume's size so far again.
  struct Case {
    int smallerIndex;
    int warnings;
  };
  // With index 4 smaller, file 5 sets 64 x 64, file 4 shrinks it and files 3 to 0 each differ from
  // 56 x 48: 5 warnings. With index 5 smaller the size starts at 56 x 48 and the other five
  // differ. With index 0 only the last file read differs.
  for (const Case c : {Case{4, 5}, Case{5, 5}, Case{0, 1}}) {
    SCOPED_TRACE(c.smallerIndex);
    QStringList files = Files(series);
    files[c.smallerIndex] = QString::fromStdString(smaller.written.files[size_t(c.smallerIndex)]);
    const auto read = ReadSeries(files);
    const auto& r = read->result;
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.warnings, std::vector<Warning>(size_t(c.warnings), Warning::DimensionsDiffer));
    ASSERT_EQ(r.dims[0], 56);
    ASSERT_EQ(r.dims[1], 48);
    // Sized by the first file read, as reading in sequence sizes it; the volume is packed.
    EXPECT_EQ(read->allocated, c.smallerIndex == 5 ? size_t(56) * 48 * 6 : size_t(64) * 64 * 6);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      const int file = 5 - k;
      const bool isSmaller = file == c.smallerIndex;
      const std::vector<int16_t> expected = ExpectedValues(isSmaller ? smallerOptions : options, file);
      const int columns = isSmaller ? 56 : 64;
      int wrong = 0;
      for (int y = 0; y < 48; ++y) {
        // The crop keeps the top left corner. The volume's rows are 56 wide but a full-size source
        // row is 64, so voxel (3, 1) is at 59 in the slice and at 67 in the expected values.
        for (int x = 0; x < 56; ++x) wrong += read->Slice(k)[y * 56 + x] != expected[size_t(y * columns + x)];
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(DicomSeriesReader, PixelSizeWarnsOnceAndTheWidestWindowWins) {
  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(32, 32, 10);
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  QStringList files = Files(series);
  QTemporaryDir dir;
  // Saves the edited copy under a new name and swaps it into the list, leaving the generated file
  // as it was.
  const auto change = [&](int index, const std::function<void(DcmDataset&)>& edit) {
    const QString path = dir.filePath(QString("changed%1.dcm").arg(index));
    WriteChanged(files[index], path, edit);
    files[index] = path;
  };
  // DICOM gives the row spacing first and the column spacing second, so this means 0.5 in y and
  // 0.25 in x.
  change(7, [](DcmDataset& d) { d.putAndInsertString(DCM_PixelSpacing, "0.5\\0.25"); });  // read third
  // Read after index 7, this second odd size must neither warn again nor replace the spacing
  // already taken.
  change(4, [](DcmDataset& d) { d.putAndInsertString(DCM_PixelSpacing, "2\\2"); });
  // Fractions are cut off, not rounded: 6000.9 becomes 6000 and 1500.7 becomes 1500.
  change(6, [](DcmDataset& d) {
    d.putAndInsertString(DCM_WindowWidth, "6000.9");
    d.putAndInsertString(DCM_WindowCenter, "1500.7");
  });
  // Read later and narrower than 6000, so neither its width nor its centre may be taken. Width and
  // centre come from the same file.
  change(2, [](DcmDataset& d) {
    d.putAndInsertString(DCM_WindowWidth, "5000");
    d.putAndInsertString(DCM_WindowCenter, "-3");
  });
  const auto read = ReadSeries(files);
  const auto& r = read->result;
  ASSERT_EQ(r.status, Status::Ok);
  EXPECT_EQ(r.warnings, std::vector<Warning>{Warning::PixelSizeDiffers});
  // Exact comparison works here because 0.25 and 0.5 have exact binary representations.
  EXPECT_EQ(r.spacing[0], 0.25);  // the first differing file's, x from the column spacing
  EXPECT_EQ(r.spacing[1], 0.5);
  EXPECT_TRUE(r.windowRead);
  EXPECT_EQ(r.windowWidth, 6000);
  EXPECT_EQ(r.windowLevel, 1500);

  const auto fromSettings = ReadSeries(files, 1, 1, 0, false);
  EXPECT_EQ(fromSettings->result.status, Status::Ok);
  EXPECT_FALSE(fromSettings->result.windowRead);
}

TEST(DicomSeriesReader, ProgressRunsOnTheCallingThreadAndCanAbort) {
  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(64, 64, 20);
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  const std::thread::id caller = std::this_thread::get_id();

  // The callback returns true to go on. With 0 the first report, done = 0, already returns false;
  // with 1 that report passes and the first one with done >= 1 stops the read.
  for (const int abortAt : {-1, 0, 1}) {  // never, at the first report, once slices were read
    SCOPED_TRACE(abortAt);
    std::vector<std::pair<int, int>> calls;
    bool otherThread = false;
    int allocations = 0;
    // Declared outside the callback because the reader writes into it after allocate has returned.
    std::vector<int16_t> volume;
    DicomSeriesReader::Request request;
    request.files = Files(series);
    request.allocate = [&](size_t count) {
      ++allocations;
      volume.resize(count);
      return volume.data();
    };
    request.progress = [&](int done, int total) {
      // Collected with |= so that one call from another thread is remembered whatever the later
      // calls show.
      otherThread |= std::this_thread::get_id() != caller;
      calls.emplace_back(done, total);
      return abortAt < 0 || done < abortAt;
    };
    const auto result = DicomSeriesReader::Read(request);
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(calls.empty());
    // The first report comes before any slice is done and already carries the full total.
    EXPECT_EQ(calls.front(), std::make_pair(0, 20));
    // Progress may repeat a value but must never go back.
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first);
    if (abortAt < 0) {
      EXPECT_EQ(result.status, Status::Ok);
      EXPECT_EQ(calls.back(), std::make_pair(20, 20));
    } else {
      EXPECT_EQ(result.status, Status::Aborted);
      EXPECT_TRUE(result.warnings.empty());
      // Stopping at the first report happens before the volume is allocated; stopping later leaves
      // one allocation behind.
      EXPECT_EQ(allocations, abortAt == 0 ? 0 : 1);
    }
  }
}

TEST(DicomSeriesReader, EmptyListAndFailedAllocation) {
  // An empty list is not an error: the read succeeds with depth 0 and never asks for memory.
  const auto empty = ReadSeries({});
  EXPECT_EQ(empty->result.status, Status::Ok);
  EXPECT_EQ(empty->result.dims[2], 0);
  EXPECT_EQ(empty->allocations, 0);

  CbctSeriesOptions options;
  options.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(16, 16, 3);
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  DicomSeriesReader::Request request;
  request.files = Files(series);
  // A null pointer from allocate must end the read with its own status instead of being written
  // to.
  request.allocate = [](size_t) { return nullptr; };
  EXPECT_EQ(DicomSeriesReader::Read(request).status, Status::OutOfMemory);

  EXPECT_EQ(DicomSeriesReader::SliceCount(1000, 2), 500);
  EXPECT_EQ(DicomSeriesReader::SliceCount(2400, 4), 600);
  // Rounds up: (10 + 2) / 3 = 4, for list indices 9, 6, 3 and 0.
  EXPECT_EQ(DicomSeriesReader::SliceCount(10, 3), 4);
}

}  // namespace
