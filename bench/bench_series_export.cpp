// The series export of a 512 x 512 x 400 volume of 0.3 mm voxels: 400 axial images through the
// whole depth, plain (arg 0) and as 1 mm maximum slabs (arg 1), against the same planes cut by a
// bare vtkImageReslice (trilinear, cropped to the volume, the same slab) in the same run.
//   BM_SeriesExportReslice: the reslicing alone.
//   BM_SeriesExportWrite:   the whole export (RunSeriesExport into a folder) against the reference
//                           planes written with DCMTK's DcmFileFormat::saveFile and the same tags.
// Counter `ratio` is ours / reference of the median times; `mismatch` the share of pixels of the
// last plane that differ (expected 0); `images` the files each side wrote.  The files go below
// $VL_BENCH_OUTPUT_DIR when it is set (e.g. /dev/shm, to leave the disk out), else the temp folder.

#include "SeriesDicomWriter.h"
#include "TRawData.h"
#include "TSeriesExport.h"

#include "BenchTiming.h"
#include "BenchVolume.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkNew.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using benchvolume::kDims;

// Image i sits at z = i, so this count must not exceed the volume's number of slices, or the last
// planes would fall outside it.
constexpr int kImages = 400;

// Built on the first Get, which both benchmarks call before their timed lambdas run, and kept for
// the whole process, so the cost of filling the volume is in no measured time.
struct Fixture {
  // The pattern runs from -1000 to 1999: voxel (1, 1, 1) gets 49 - 1000 = -951. A step along x, y
  // or z changes the value by 7, 13 or 29 (apart from the wrap at 3000), so a plane cut one voxel
  // off shows up in `mismatch`.
  Fixture()
      : data([](int i, int j, int k) { return short((i * 7 + j * 13 + k * 29) % 3000 - 1000); }, 500, 2000) {}
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  benchvolume::Volume data;
};

// A fresh folder for one side's files, removed with the object.
std::unique_ptr<QTemporaryDir> OutputDir() {
  // An unset variable and an empty one both lead to the temp folder. The XXXXXX in the template is
  // replaced by a unique ending, so the two sides never share a folder.
  const QByteArray chosen = qgetenv("VL_BENCH_OUTPUT_DIR");
  const QString root = chosen.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(chosen);
  return std::make_unique<QTemporaryDir>(QDir(root).filePath("vl-series-export-XXXXXX"));
}

// In-plane axes and normal of the planes; the orientation string in WriteReference spells out the
// same kX and kY and has to change with them.
const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kN[3] = {0, 0, 1};

// The plane of image i: the axial slice i through the volume's middle column.
void Position(int i, double out[3]) {
  // Positions count voxel steps from 0, so 512 columns have their middle at 255.5, between columns
  // 255 and 256.
  out[0] = (kDims[0] - 1) / 2.0;
  out[1] = (kDims[1] - 1) / 2.0;
  out[2] = i;
}

// Thickness in model units: one voxel step (plain) or 1 mm (slab).
double Thickness(bool slab) { return slab ? 1.0 / 0.3 : 1.0; }

// One filter serves all planes of a run: the constructor fixes everything but the origin, and
// Slice moves only that.
struct Reference {
  explicit Reference(TRawData* volume, bool slab) {
    reslice->SetInputData(volume->GetImageData());
    reslice->SetResliceAxesDirectionCosines(kX, kY, kN);
    reslice->SetInterpolationModeToLinear();
    reslice->SetOutputDimensionality(2);
    reslice->SetOutputSpacing(1, 1, 1);
    // The output is fitted to the input's bounds, so its width and height are known only after an
    // Update.
    reslice->AutoCropOutputOn();
    reslice->SetBackgroundLevel(volume->GetScalarLow());
    reslice->SetSlabModeToMax();
    // The slab count comes from the same function that the reslicing benchmark uses for our side,
    // so both take the maximum over equally many samples.
    reslice->SetSlabNumberOfSlices(TSeriesReslicer::SlabSlicesFor(volume, kN, Thickness(slab)));
  }
  // The returned pixels belong to the filter's output and hold only until the next call or the end
  // of this object. The cast relies on the filter keeping the input's scalar type, here short.
  const short* Slice(int i) {
    double p[3];
    Position(i, p);
    reslice->SetResliceAxesOrigin(p);
    reslice->Update();
    return static_cast<const short*>(reslice->GetOutput()->GetScalarPointer());
  }
  vtkNew<vtkImageReslice> reslice;
};

// The reference file: the same attributes as the export's, through DcmFileFormat::saveFile.
bool WriteReference(const std::string& file, const short* pixels, int w, int h, int index, const double position[3],
                    const std::string& study, const std::string& series, const std::string& frame) {
  // The format object owns the dataset, so d must not be deleted and ends with this function.
  DcmFileFormat format;
  DcmDataset* d = format.getDataset();
  char uid[100];
  d->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
  d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  // Each file gets its own instance UID, while study, series and frame of reference come from the
  // caller and are shared, which ties the images into one series.
  d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
  d->putAndInsertString(DCM_StudyInstanceUID, study.c_str());
  d->putAndInsertString(DCM_SeriesInstanceUID, series.c_str());
  d->putAndInsertString(DCM_FrameOfReferenceUID, frame.c_str());
  d->putAndInsertString(DCM_Modality, "CT");
  d->putAndInsertString(DCM_ImageType, "DERIVED\\SECONDARY\\REFORMATTED");
  d->putAndInsertString(DCM_StudyDate, "20260101");
  d->putAndInsertString(DCM_StudyTime, "120000");
  d->putAndInsertString(DCM_SeriesDate, "20260101");
  d->putAndInsertString(DCM_SeriesTime, "120000");
  d->putAndInsertString(DCM_PatientName, "Bench^Patient");
  d->putAndInsertString(DCM_PatientID, "B1");
  d->putAndInsertString(DCM_SeriesDescription, "Bench^PatientB1Fusion");
  d->putAndInsertString(DCM_SeriesNumber, "1");
  d->putAndInsertString(DCM_InstanceNumber, std::to_string(index + 1).c_str());
  d->putAndInsertString(DCM_ImagesInAcquisition, std::to_string(kImages).c_str());
  // The backslash separates the values of a DICOM string with several values; to_string gives six
  // decimals, so 2.1 becomes 2.100000.
  const std::string ipp = std::to_string(position[0]) + "\\" + std::to_string(position[1]) + "\\" +
                          std::to_string(position[2]);
  d->putAndInsertString(DCM_ImagePositionPatient, ipp.c_str());
  d->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
  d->putAndInsertString(DCM_PixelSpacing, "0.3\\0.3");
  d->putAndInsertString(DCM_SliceThickness, "0.3");
  d->putAndInsertString(DCM_SpacingBetweenSlices, "0.3");
  d->putAndInsertString(DCM_WindowWidth, "2000");
  d->putAndInsertString(DCM_WindowCenter, "500");
  d->putAndInsertString(DCM_RescaleIntercept, "0");
  d->putAndInsertString(DCM_RescaleSlope, "1");
  d->putAndInsertString(DCM_RescaleType, "US");
  d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  d->putAndInsertUint16(DCM_Rows, Uint16(h));
  d->putAndInsertUint16(DCM_Columns, Uint16(w));
  d->putAndInsertUint16(DCM_BitsAllocated, 16);
  d->putAndInsertUint16(DCM_BitsStored, 16);
  d->putAndInsertUint16(DCM_HighBit, 15);
  // 1 declares signed pixels. It belongs with the cast below, which passes the bits unchanged:
  // -1000 goes in as 64536 and is read back as -1000.
  d->putAndInsertUint16(DCM_PixelRepresentation, 1);
  d->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(pixels), static_cast<unsigned long>(w) * h);
  return format.saveFile(file.c_str(), EXS_LittleEndianExplicit).good();
}

void BM_SeriesExportReslice(benchmark::State& state) {
  const bool slab = state.range(0) != 0;
  TRawData* volume = Fixture::Get().data.Model();
  TSeriesReslicer ours(volume, kX, kY, kN);
  ours.SetSlabSlices(TSeriesReslicer::SlabSlicesFor(volume, kN, Thickness(slab)));
  Reference reference(volume, slab);
  std::vector<double> oursTimes, referenceTimes;
  // Slice and expected live outside the lambdas so that the last plane of each side survives for
  // the comparison after the timing.
  TSeriesSlice slice;
  const short* expected = nullptr;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        for (int i = 0; i < kImages; ++i) {
          double p[3];
          Position(i, p);
          ours.Slice(p, slice);
          benchmark::DoNotOptimize(slice.pixels);
        }
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        for (int i = 0; i < kImages; ++i) benchmark::DoNotOptimize(expected = reference.Slice(i));
        return Seconds(t0, Clock::now());
      },
      oursTimes, referenceTimes);
  // Both loops ended at image kImages - 1, so these are the same plane. The walk uses our width
  // and height for both buffers and so depends on equal sizes.
  long differ = 0;
  for (long p = 0, n = long(slice.width) * slice.height; p < n; ++p) differ += slice.pixels[p] != expected[p];
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["mismatch"] = double(differ) / (double(slice.width) * slice.height);
  state.counters["slab_slices"] = ours.GetSlabSlices();
}

void BM_SeriesExportWrite(benchmark::State& state) {
  const bool slab = state.range(0) != 0;
  TRawData* volume = Fixture::Get().data.Model();
  Reference reference(volume, slab);
  std::vector<double> oursTimes, referenceTimes;
  int oursWritten = 0, referenceWritten = 0;
  benchtiming::RunAlternating(
      state,
      [&] {
        // Made before the clock starts and destroyed after the return value is computed, so
        // neither creating the folder nor deleting its files is timed.
        const auto dir = OutputDir();
        TSeriesExportJob job;
        job.volume = volume;
        // Start at plane 0 with a step of one voxel, matching the reference, which places image i
        // at z = i.
        Position(0, job.start);
        job.spacing = 1;
        job.thickness = Thickness(slab);
        job.count = kImages;
        job.folder = dir->path();
        job.texts.patientName = "Bench^Patient";
        job.texts.patientId = "B1";
        job.texts.seriesDescription = "Bench^PatientB1Fusion";
        job.texts.windowWidth = "2000";
        job.texts.windowCenter = "500";
        const auto t0 = Clock::now();
        oursWritten = RunSeriesExport(job).written;
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto dir = OutputDir();
        const TSeriesDicomIds ids = TSeriesDicomIds::Generate();
        const std::string folder = QDir(dir->path()).absolutePath().toStdString();
        int w = 0, h = 0;
        const auto t0 = Clock::now();
        // Reset each round, so the counter shows the files of the last round and not a sum over
        // rounds.
        referenceWritten = 0;
        for (int i = 0; i < kImages; ++i) {
          // Has to come before the size and origin are read, since this call runs the filter that
          // sets them.
          const short* pixels = reference.Slice(i);
          int dims[3];
          reference.reslice->GetOutput()->GetDimensions(dims);
          w = dims[0];
          h = dims[1];
          double origin[3];
          reference.reslice->GetOutput()->GetOrigin(origin);
          // Voxel steps become millimetres at 0.3 each. The depth is taken from the image number,
          // so image 10 lies at 3.0 mm.
          const double position[3] = {origin[0] * 0.3, origin[1] * 0.3, i * 0.3};
          const std::string file = folder + "/Ref_" + std::to_string(i) + ".dcm";
          referenceWritten += WriteReference(file, pixels, w, h, i, position, ids.studyUid, ids.seriesUid,
                                             ids.frameOfReferenceUid);
        }
        return Seconds(t0, Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["images"] = oursWritten;
  state.counters["reference_images"] = referenceWritten;
}

// Manual time makes the library report the seconds handed to it; its own clock would span both
// sides of a round.
BENCHMARK(BM_SeriesExportReslice)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(15));
BENCHMARK(BM_SeriesExportWrite)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(4));

}  // namespace

int main(int argc, char** argv) {
  // Constructed before any benchmark runs and alive until main returns.
  QCoreApplication app(argc, argv);
  // Removes the flags it knows from argv, so the check that follows sees only leftovers and ends
  // the program with 1 before anything runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
