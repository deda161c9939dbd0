/*
 * Turns a range along a plane normal into evenly spaced parallel images and writes them as DICOM
 * files. ComputeSeriesRange and SeriesImageCount supply the start and count a job needs;
 * RunSeriesExport then steps through the positions, has TSeriesReslicer cut each plane and writes
 * it before cutting the next. The reslicer crops the first plane in full and reuses that extent
 * for the others, which is why one instance serves a single orientation. Geometry stays in model
 * units until the DICOM fields are filled, where the smallest voxel spacing converts lengths to
 * millimetres.
 */
#include "TSeriesExport.h"

#include "PlaneFunctions.h"
#include "TMPRReslicer.h"
#include "TRawData.h"
#include "TSeriesGridPlane.h"
#include "VectorFunctions.h"

#include <vtkImageData.h>
#include <vtkImageReslice.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

// With normal (0, 0, 1), a box 100 high and percent 0.5, the span is 100 and the length 50; a
// centre at z = 80 gives the range 55 to 105. It is centred on the given point and not on the box,
// so it may reach outside the volume.
TSeriesRange ComputeSeriesRange(const double centre[3], const double normal[3], const double extent[3],
                                double percent) {
  TSeriesRange range;
  double nearPoint[3], farPoint[3];
  ProjectBoxOnLine(normal, centre, extent, nearPoint, farPoint);
  const double span = std::sqrt((farPoint[0] - nearPoint[0]) * (farPoint[0] - nearPoint[0]) +
                                (farPoint[1] - nearPoint[1]) * (farPoint[1] - nearPoint[1]) +
                                (farPoint[2] - nearPoint[2]) * (farPoint[2] - nearPoint[2]));
  range.length = span * std::clamp(percent, 0.0, 1.0);
  for (int k = 0; k < 3; ++k) {
    range.start[k] = centre[k] - normal[k] * range.length / 2;
    range.end[k] = centre[k] + normal[k] * range.length / 2;
  }
  return range;
}

int SeriesImageCount(double length, double spacing) {
  // The negated comparisons also reject NaN, and the last test rejects a quotient that overflows
  // to infinity.
  if (!(length > 0) || !(spacing > 0) || !std::isfinite(length / spacing)) return 0;
  const double quotient = length / spacing;
  // The tolerance grows with the quotient: 3.0000000001 becomes 3 images, while 3.2 becomes 4. The
  // lower bound of 1 covers a quotient so small that subtracting the tolerance makes it negative.
  return std::max(1, static_cast<int>(std::ceil(quotient - 1e-9 * std::max(1.0, quotient))));
}

TSeriesReslicer::TSeriesReslicer(TRawData* volumeArg, const double xAxis[3], const double yAxis[3],
                                 const double normal[3])
    : reslice(std::make_unique<TMPRReslicer>(volumeArg)), volume(volumeArg) {
  // Layout of axes: x at 0, y at 3, normal at 6. Slice and FindSeriesGridPlane index it that way.
  std::copy(xAxis, xAxis + 3, axes);
  std::copy(yAxis, yAxis + 3, axes + 3);
  std::copy(normal, normal + 3, axes + 6);
  reslice->SetMaximumIntensitySlab();
}

TSeriesReslicer::~TSeriesReslicer() = default;

// With a voxel step of 1 along the normal, thickness 1 gives a plain slice, 1.2 rounds to 1 but is
// raised to 2, and 2.6 gives 3. A null volume gives 1.
int TSeriesReslicer::SlabSlicesFor(TRawData* v, const double normal[3], double thickness) {
  if (!v || !(v->DirectionStepLength(normal) < thickness)) return 1;
  return std::max(2, static_cast<int>(std::lround(thickness)));
}

void TSeriesReslicer::SetSlabSlices(int count) {
  slabSlices = std::max(1, count);
  // Forgets the cropped extent, so the next Slice goes through the full reslice with the new slab.
  haveExtent = false;
  reslice->SetSlabSliceCount(slabSlices);
}

// Takes one of three routes: a full reslice that establishes the extent, a direct read of the
// voxels, or the filter with its plane moved. The latter two depend on the extent and origin
// recorded by the first.
bool TSeriesReslicer::Slice(const double position[3], TSeriesSlice& slice) {
  slice = TSeriesSlice();
  int dims[3] = {0, 0, 0};
  double planeOrigin[3] = {0, 0, 0};
  const short* pixels = nullptr;
  // A volume whose image object was replaced no longer matches the filter's input, so the recorded
  // extent is not reused for it.
  if (!haveExtent || !volume || volume->GetImageData() != reslice->GetReslice()->GetInput()) {
    pixels = reslice->Reslice(position, axes, axes + 3, axes + 6, dims, planeOrigin);
    vtkImageReslice* filter = reslice->GetReslice();
    filter->GetOutput()->GetExtent(extent);
    filter->GetOutput()->GetOrigin(outputOrigin);
    // Stays false after a failed reslice, so the next call tries the full route again.
    haveExtent = pixels != nullptr;
  } else if (TSeriesGridPlane grid;
             FindSeriesGridPlane(volume->GetImageData(), position, axes, extent, outputOrigin, slabSlices, grid)) {
    // Samples on voxel centres: the filter's result is the voxels themselves.
    SampleSeriesGridPlane(grid, gridPixels);
    pixels = gridPixels.data();
    dims[0] = grid.width;
    dims[1] = grid.height;
    std::copy(outputOrigin, outputOrigin + 3, planeOrigin);
  } else {
    // Parallel planes cover the same projection of the volume's box onto their axes: only the
    // plane moves, so the output keeps the extent the first plane was cropped to.
    vtkImageReslice* filter = reslice->GetReslice();
    // Only the origin moves; the axis directions are still those set by the full reslice.
    filter->SetResliceAxesOrigin(position[0], position[1], position[2]);
    filter->SetOutputExtent(extent);
    filter->SetOutputOrigin(outputOrigin);
    filter->Update();
    pixels = reslice->GetSlicePixels();
    filter->GetOutput()->GetDimensions(dims);
    std::copy(outputOrigin, outputOrigin + 3, planeOrigin);
  }
  if (!pixels || dims[0] <= 0 || dims[1] <= 0) return false;
  slice.pixels = pixels;
  slice.width = dims[0];
  slice.height = dims[1];
  // The output origin is measured in the plane from position. For position (50, 50, 20), x and y
  // along the model axes and an output origin of (-50, -50), pixel (0, 0) lies at (0, 0, 20).
  for (int k = 0; k < 3; ++k)
    slice.originModel[k] = position[k] + axes[k] * planeOrigin[0] + axes[3 + k] * planeOrigin[1];
  return true;
}

// The C locale keeps a decimal point in the name whatever the user's language: -123.4567 gives
// Fusion-123.457. Two planes may round to the same text; the index appended by the caller keeps
// their files apart.
QString SeriesFileBase(const QString& folder, double originZ) {
  return QDir(folder).filePath(QStringLiteral("Fusion") + QLocale::c().toString(originZ, 'g', 6));
}

QString SeriesFailureMessage(const TSeriesExportResult& result, int count, const QString& folder) {
  return QCoreApplication::translate("TExportSeries",
                                     "Image %1 of %2 could not be written: %3\n%4 of %2 images were written to %5.")
      .arg(result.failedIndex + 1)
      .arg(count)
      .arg(result.error)
      .arg(result.written)
      .arg(QDir::toNativeSeparators(folder));
}

// A null volume or a count of 0 returns an empty result with failedIndex -1, so the caller can
// tell a complete run only by comparing written with the count.
TSeriesExportResult RunSeriesExport(const TSeriesExportJob& job, const std::function<bool(int)>& progress) {
  TSeriesExportResult result;
  TRawData* v = job.volume;
  if (!v || job.count <= 0) return result;
  TSeriesReslicer reslicer(v, job.xAxis, job.yAxis, job.normal);
  reslicer.SetSlabSlices(TSeriesReslicer::SlabSlicesFor(v, job.normal, job.thickness));
  const double m = v->GetMinSpacing();
  // Generated once per run, so all images carry the same set of ids.
  const TSeriesDicomIds ids = TSeriesDicomIds::Generate();
  TSeriesDicomImage image;
  image.pixelSpacing[0] = image.pixelSpacing[1] = m;
  // A plain slice is as thin as the sampling along the normal; a slab is as thick as asked.
  image.sliceThickness = reslicer.GetSlabSlices() > 1 ? job.thickness * m : v->DirectionStepLength(job.normal) * m;
  image.sliceSpacing = job.spacing * m;
  image.imageCount = job.count;
  // World millimetres are model units times the smallest spacing plus the offset: the axes keep
  // their directions.
  std::copy(job.xAxis, job.xAxis + 3, image.directions);
  std::copy(job.yAxis, job.yAxis + 3, image.directions + 3);
  std::copy(job.normal, job.normal + 3, image.directions + 6);
  for (int i = 0; i < job.count; ++i) {
    double position[3];
    // Computed from the start each time, so rounding errors do not add up over a long series.
    for (int k = 0; k < 3; ++k) position[k] = job.start[k] + job.normal[k] * job.spacing * i;
    TSeriesSlice slice;
    QString error;
    QString file;
    if (!reslicer.Slice(position, slice)) {
      error = QCoreApplication::translate("TExportSeries", "The volume could not be resliced.");
    } else {
      // Borrowed from the reslicer and overwritten by its next Slice, so the file has to be
      // written within this pass.
      image.pixels = slice.pixels;
      image.width = slice.width;
      image.height = slice.height;
      v->ModelToWorld(slice.originModel, image.position);
      image.instanceNumber = i + 1;
      file = DicomExportFileName(SeriesFileBase(job.folder, image.position[2]), QString::number(i));
      if (WriteSeriesDicomImage(file, image, job.texts, ids, &error)) {
        const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
        if (job.hostCallback && job.hostCallback(path.constData()) == 0) {
          // The folder keeps only the images that count as written.
          QFile::remove(file);
          error = QCoreApplication::translate("TExportSeries", "The receiving program refused the image.");
        } else {
          error.clear();
        }
      }
    }
    // A failure is recognised by its text alone, so every failing step above has to leave one in
    // error.
    if (!error.isEmpty()) {
      result.failedIndex = i;
      result.error = error;
      return result;
    }
    ++result.written;
    result.files << file;
    // Asked after the image has been counted: a cancelled export keeps that file, and cancelling
    // at the last image still sets cancelled.
    if (progress && !progress(i + 1)) {
      result.cancelled = true;
      return result;
    }
  }
  return result;
}
