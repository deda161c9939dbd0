#pragma once
// The series export's engine: the range of positions along a view's normal, the number of
// images, the reslicing of each image (a plain slice, or a maximum slab when the thickness
// exceeds one voxel step along the normal) and the writing of the images as one DICOM series.
//
// Positions are model coordinates of the volume (TRawData); lengths given in model units unless
// named in millimetres.  Each image is resliced by its own TMPRReslicer on the volume, with the
// settings of the 2D views (trilinear, one pixel per model unit, cropped to the volume's box),
// so an image equals what the chosen view shows at that plane; positions outside the volume are
// resliced like any other and show the volume's background value.  A plane whose samples all
// fall on voxel centres inside the volume is read from the voxels directly, with the same result.
//
// No Qt widgets: the panel (TExportSeries) and the benchmark drive it.  GUI thread or any one
// thread at a time.

#include "PlannerModuleTable.h"
#include "SaveImagesAsDicom.h"
#include "SeriesDicomWriter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TMPRReslicer;
class TRawData;

// The range of the export: centred on `centre`, `percent` of the volume's extent along `normal`.
struct TSeriesRange {
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
  double length = 0;
};

// The box from the model origin to `extent` projected onto the line through `centre` along the
// unit `normal`; the range is `percent` (0..1) of that span, centred on `centre`.
TSeriesRange ComputeSeriesRange(const double centre[3], const double normal[3], const double extent[3],
                                double percent);

// Images of a range of `length` at `spacing`: ceil(length / spacing), 0 when either is not above
// 0.  A quotient a rounding error above a whole number does not add an image.
int SeriesImageCount(double length, double spacing);

// One resliced image and where it lies.
struct TSeriesSlice {
  const short* pixels = nullptr;  // width x height, valid until the next Slice
  int width = 0;
  int height = 0;
  double originModel[3] = {0, 0, 0};  // model point of pixel (0, 0)
};

// Reslices parallel planes of one orientation.
class TSeriesReslicer {
 public:
  // Axes: unit vectors, x and y in the plane, normal = the planes' normal.
  TSeriesReslicer(TRawData* volume, const double xAxis[3], const double yAxis[3], const double normal[3]);
  ~TSeriesReslicer();
  TSeriesReslicer(const TSeriesReslicer&) = delete;
  TSeriesReslicer& operator=(const TSeriesReslicer&) = delete;

  // Slab slices for a thickness (model units): a plain slice when the thickness is not above one
  // voxel step along the normal, else the thickness rounded to whole model units (at least 2).
  static int SlabSlicesFor(TRawData* volume, const double normal[3], double thickness);
  // 1: plain slices; more: the maximum over that many samples one model unit apart.
  void SetSlabSlices(int count);
  int GetSlabSlices() const { return slabSlices; }
  // The plane through `position`; false (slice empty) when the volume has no image.
  bool Slice(const double position[3], TSeriesSlice& slice);

 private:
  std::unique_ptr<TMPRReslicer> reslice;
  TRawData* volume;
  double axes[9];
  int slabSlices = 1;
  bool haveExtent = false;
  int extent[6] = {0, 0, 0, 0, 0, 0};
  double outputOrigin[3] = {0, 0, 0};
  std::vector<short> gridPixels;  // a plane read straight from the voxels (TSeriesGridPlane.h)
};

// What is exported.
struct TSeriesExportJob {
  TRawData* volume = nullptr;
  double xAxis[3] = {1, 0, 0};
  double yAxis[3] = {0, 1, 0};
  double normal[3] = {0, 0, 1};
  double start[3] = {0, 0, 0};  // model point of the first image's plane
  double spacing = 1;           // between images, model units
  double thickness = 1;         // slab thickness, model units
  int count = 0;
  TDicomExportTexts texts;
  QString folder;  // where the files go
  // Called after each file with its path; a callback that answers 0 stops the export.
  PlannerSeriesExportCallback hostCallback = nullptr;
};

struct TSeriesExportResult {
  int written = 0;       // files written (and handed to the host)
  int failedIndex = -1;  // the image that failed, -1 when none
  QString error;         // why it failed
  QStringList files;
  bool cancelled = false;
};

// The file base of an image: <folder>/Fusion<z of its origin in mm, 6 significant digits>; the
// file is that base, "_", the index and ".dcm".
QString SeriesFileBase(const QString& folder, double originZ);

// The report of a failed export: which image failed, why, and how many were written where.
QString SeriesFailureMessage(const TSeriesExportResult& result, int count, const QString& folder);

// Exports job.count images.  Stops at the first failure (nothing after it is written).
// `progress` gets the number of images done after each; answering false cancels.
TSeriesExportResult RunSeriesExport(const TSeriesExportJob& job, const std::function<bool(int)>& progress = {});
