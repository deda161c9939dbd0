// Guide and tray shell generation: the distance volume around the scan, folded so that its
// iso-surface at outerOffset is the shell's inner and outer surface at once, and the clearance
// around the scan re-imposed after edits.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"
#include "TViewServices.h"
#include "VtkActivityState.h"

#include "ErrorReporting.h"
#include "TSimpleLogger.h"
#include "VectorFunctions.h"
#include "xImplicitModeller.h"

#include <QElapsedTimer>

#include <vtkActor.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageResize.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

namespace {

// These layout numbers are compared with the view services' layout type. The first switches
// ReimposeModelClearance to adding material, the second adds the border, merge and extrusion steps
// to the generation, and the third widens the margin around the scan.
constexpr int kUndercutLayout = 27;
constexpr int kSurgicalGuideLayout = 28;
constexpr int kTrayLayout = 33;
constexpr int kSamplesAlongZ = 240;

// Does nothing when there is no logger.
void LogValues(const QString& text, const double* values, int count) {
  if (TSimpleLogger* log = GlobalLogger()) log->LogValues(text, values, count);
}

QString Number(double value) { return QString::number(value, 'g', 6); }

// The double values of an image, or null when it has none (or not doubles).
vtkDoubleArray* DoubleValues(vtkImageData* image) {
  return image ? vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars()) : nullptr;
}

// True when the image holds one double per grid point (an allocation that failed leaves fewer).
bool HasAllValues(vtkImageData* image) {
  vtkDoubleArray* values = DoubleValues(image);
  if (!values) return false;
  int dims[3];
  image->GetDimensions(dims);
  // An empty grid would match its own zero count, so the last condition rejects it separately.
  return values->GetNumberOfComponents() == 1 &&
         values->GetNumberOfTuples() == static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2] &&
         values->GetNumberOfTuples() > 0;
}

// A shell generation that cannot go on: the message for the user.
struct GenerationFailure {
  // Thrown inside GenerateOffsetSurface and caught there, so that the rollback comes before the
  // message.
  QString message;
};

void ShowGenerationFailure(const QString& reason) {
  CatchException("The guide shell could not be generated: " + reason);
}

}  // namespace

// Computes signed distances to a stretched copy of the scan, undoes the stretch, folds the
// distances into a shell and stores the result in this object. Borders, merging and smoothing then
// work on the stored volume. It returns false after showing a message; a failure once the volume
// is stored puts the previous shell back.
bool TPolyObjectVTK::GenerateOffsetSurface(double offset, double occlusion, double perimeter) {
  if (!std::isfinite(offset) || !std::isfinite(occlusion) || !std::isfinite(perimeter) || !(occlusion > 0) ||
      !(perimeter > 0)) {
    ShowGenerationFailure("the occlusion and perimeter thickness must be greater than zero.");
    return false;
  }
  TViewServices& services = ViewServices();
  const int layout = services.GetLayoutType();
  const double inner = offset;
  const double outer = offset + perimeter;
  const double middle = (inner + outer) / 2;
  // Distances are measured with z stretched by this ratio, and z is shrunk again later. With
  // offset 0.2, perimeter 2 and occlusion 1 the ratio is 2: the wall is 2 thick in the stretched
  // space, which leaves 2 sideways but 1 along z. The same numbers give inner 0.2, outer 2.2 and
  // middle 1.2.
  const double stretch = perimeter / occlusion;

  // The previous shell stays as it is until the new volume exists; after that the state below
  // comes back when a later step fails.
  struct Previous {
    vtkSmartPointer<vtkImageData> volume;
    std::vector<double> generated;
    double inner = 0, outer = 0, cap = 0;
    bool flipped = false;
    TPolyObjectVTK* shellObject = nullptr;
  } previous;
  bool committed = false;
  // Acts only once the new shell has been stored, as the saved values are not filled before that.
  // The released filters are not among the restored state.
  auto restore = [&] {
    if (!committed) return;
    shellVolume = previous.volume;
    generatedDistances = std::move(previous.generated);
    innerOffset = previous.inner;
    outerOffset = previous.outer;
    capDistance = previous.cap;
    normalsFlipped = previous.flipped;
    services.SetShellVolumeObject(previous.shellObject);
    committed = false;
  };

  QElapsedTimer timer;
  try {
    // The old filters (and their outputs) go first: the new volume needs the memory.
    implicitModeller = nullptr;
    shellSmoothing = nullptr;

    // ---- input mesh: stretched along z by the thickness ratio, smoothed, cell normals ----------
    vtkPolyData* source = GetGuideFootprint();
    // The guide footprint is preferred; without one that has cells, the object's own mesh is used,
    // taken from its pipeline when it has one.
    if (!source || source->GetNumberOfCells() == 0) {
      vtkPolyDataAlgorithm* algorithm = GetPolyDataAlgorithm();
      source = algorithm ? algorithm->GetOutput() : GetPolyData();
    }
    if (!source || source->GetNumberOfCells() == 0) throw GenerationFailure{"the scan has no mesh."};

    vtkNew<vtkTransform> stretchZ;
    stretchZ->Scale(1, 1, stretch);
    vtkNew<vtkTransformPolyDataFilter> stretched;
    stretched->SetTransform(stretchZ);
    stretched->SetInputData(source);
    vtkNew<vtkSmoothPolyDataFilter> smoothed;
    smoothed->SetInputConnection(stretched->GetOutputPort());
    smoothed->SetNumberOfIterations(5);
    smoothed->BoundarySmoothingOn();
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(smoothed->GetOutputPort());
    // Without splitting, neighbouring faces keep sharing their points at sharp edges.
    normals->SplittingOff();
    normals->ComputeCellNormalsOn();
    {
      // The inner braces end the activity scope right after the update.
      TVtkActivityScope processing(kVtkProcessing);
      normals->Update();
    }

    double average[3] = {0, 0, 0};
    vtkIdType normalCount = 0;
    // The normals are summed without weighting by area. To count as a direction, the sum over
    // 10000 cells must be at least 10 long.
    if (vtkDataArray* cellNormals = normals->GetOutput()->GetCellData()->GetNormals()) {
      normalCount = cellNormals->GetNumberOfTuples();
      for (vtkIdType i = 0; i < normalCount; ++i) {
        double n[3];
        cellNormals->GetTuple(i, n);
        for (int c = 0; c < 3; ++c) average[c] += n[c];
      }
    }
    // A closed scan's normals cancel out up to rounding: the sign of what is left says nothing,
    // and turning the normals on it would put the shell inside the scan.
    const bool hasDirection = normalCount > 0 && Norm(average) >= 1e-3 * static_cast<double>(normalCount);
    Normalize(average);
    // Only the upper 3x3 part of the placement is applied, because a direction is not moved by the
    // translation. The result need not have unit length; the orientation test uses just its sign.
    vtkMatrix4x4* placement = GetActor()->GetMatrix();
    double worldAverage[3];
    for (int r = 0; r < 3; ++r)
      worldAverage[r] = placement->GetElement(r, 0) * average[0] + placement->GetElement(r, 1) * average[1] +
                        placement->GetElement(r, 2) * average[2];
    std::copy(worldAverage, worldAverage + 3, average);
    LogValues("avg_normal", average, 3);

    bool flipped = false;
    double orientation[3];
    if (services.GetUndercutOrientation(orientation) && hasDirection && Dot(orientation, average) < 0) {
      GlobalLog("FLIPPING ON");
      flipped = true;
      // The second pass takes the stretched mesh directly, without the smoothing, and needs its
      // own update because input and flip flag have changed.
      normals->SetInputConnection(stretched->GetOutputPort());
      normals->FlipNormalsOn();
      TVtkActivityScope processing(kVtkProcessing);
      normals->Update();
    }
    if (normals->GetOutput()->GetNumberOfCells() == 0) throw GenerationFailure{"the scan has no mesh."};

    // ---- the distance field ----------------------------------------------------------------------
    timer.start();
    double bounds[6];
    GetPolyData()->GetBounds(bounds);
    LogValues("xImplicitModeller", average, 3);
    auto modeller = vtkSmartPointer<xImplicitModeller>::New();
    modeller->SetSignedDistance(1);
    modeller->SetOutputScalarTypeToDouble();
    modeller->SetCapping(0);
    modeller->SetInputConnection(normals->GetOutputPort());
    // The margin is given in millimetres and converted to model units. With the outer offset added
    // on each side, the surface at that distance stays within the sampled box.
    const double margin = services.MmToModel(layout == kTrayLayout ? 50 : 30);
    for (int a = 0; a < 3; ++a) {
      bounds[2 * a] -= outer + margin;
      bounds[2 * a + 1] += outer + margin;
    }
    modeller->AdjustBoundsOff();
    modeller->SetModelBounds(bounds);
    modeller->SetProcessModeToPerVoxel();

    const double extent[3] = {bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]};
    if (!(extent[0] > 0) || !(extent[1] > 0) || !(extent[2] > 0) || !std::isfinite(extent[0] + extent[1] + extent[2]))
      throw GenerationFailure{"the scan's size is not usable."};
    // The x and y counts follow the box's proportions, so voxels come out nearly cubic. A box of
    // 120 x 90 x 60 gives 480 x 360 x 240 samples, about 41 million, with an edge of 0.25.
    const double nxReal = extent[0] * kSamplesAlongZ / extent[2];
    const double nyReal = extent[1] * kSamplesAlongZ / extent[2];
    // A grid of more than some 10^9 voxels cannot be held; such a scan is not a jaw.
    if (!(nxReal >= 2) || !(nyReal >= 2) || nxReal * nyReal * kSamplesAlongZ > 1e9)
      throw GenerationFailure{"the scan's proportions give no usable voxel grid."};
    const int samples[3] = {static_cast<int>(nxReal), static_cast<int>(nyReal), kSamplesAlongZ};
    modeller->SetSampleDimensions(samples[0], samples[1], samples[2]);
    double largestExtent = 0, pixel = 0;
    for (int a = 0; a < 3; ++a) {
      largestExtent = std::max(largestExtent, extent[a]);
      pixel = std::max(pixel, extent[a] / samples[a]);
    }
    // Distances are needed a little beyond the outer surface, so the cap lies 1.5 voxels past it:
    // with an edge of 0.25 and outer 2.2 it is 2.575. The maximum distance is passed as a fraction
    // of the largest extent, here 2.575 / 120.
    const double cap = 1.5 * pixel + outer;
    modeller->SetMaximumDistance(cap / largestExtent);
    modeller->SetCapValue(cap);

    LogValues("imp->Update()", average, 3);
    {
      TVtkActivityScope processing(kVtkProcessing);
      modeller->Update();
    }
    LogValues("Offset polybounds ", bounds, 6);
    for (int a = 0; a < 3; ++a) GlobalLog(QString("Offset sample_ratio %1").arg(samples[a]));
    GlobalLog("Offset offset1 " + Number(inner));
    GlobalLog("Offset offset2 " + Number(outer));
    GlobalLog("Offset minimal " + Number(middle));
    GlobalLog("Offset min_pixel_size " + Number(pixel));
    GlobalLog("Offset CapValue " + Number(cap));
    GlobalLog("Offset Maximum Distance " + Number(cap / largestExtent));
    GlobalLog(QString("Offset implict modeller time %1").arg(timer.elapsed()));
    // A failed allocation need not throw, so the value count is checked before anything reads the
    // volume.
    if (!HasAllValues(modeller->GetOutput())) throw GenerationFailure{"not enough memory for the distance volume."};

    // ---- undo the stretch ------------------------------------------------------------------------
    vtkNew<vtkImageResize> resize;
    resize->SetInputConnection(modeller->GetOutputPort());
    resize->BorderOn();
    resize->SetResizeMethodToMagnificationFactors();
    // Resampling changes the number of z slices but keeps the physical height. With a ratio of 2,
    // 240 slices become about 120 at twice the spacing, and the spacing scale below halves that
    // again, so z voxels end near their first size.
    resize->SetMagnificationFactors(1, 1, 1 / stretch);
    vtkNew<vtkImageChangeInformation> unstretch;
    unstretch->SetInputConnection(resize->GetOutputPort());
    unstretch->CenterImageOff();
    unstretch->SetSpacingScale(1, 1, 1 / stretch);
    // The origin is scaled with the spacing because the stretch was made about z = 0; otherwise
    // the volume would be shifted along z against the scan.
    unstretch->SetOriginScale(1, 1, 1 / stretch);
    {
      TVtkActivityScope processing(kVtkProcessing);
      unstretch->Update();
    }
    auto volume = vtkSmartPointer<vtkImageData>::New();
    volume->ShallowCopy(unstretch->GetOutput());
    if (!HasAllValues(volume)) throw GenerationFailure{"not enough memory for the shell volume."};
    if (DoubleValues(volume) == DoubleValues(modeller->GetOutput())) {
      // The volume is edited in place from now on; the modeller keeps its own values.
      auto own = vtkSmartPointer<vtkDoubleArray>::New();
      own->DeepCopy(DoubleValues(volume));
      volume->GetPointData()->SetScalars(own);
    }
    vtkDoubleArray* values = DoubleValues(volume);
    double* v = values->GetPointer(0);
    const size_t count = static_cast<size_t>(values->GetNumberOfTuples());
    // The plain distances are copied before the fold, which cannot be undone from its result.
    // ReimposeModelClearance needs them.
    std::vector<double> generated(v, v + count);
    // Mirrors the values at or below the middle, so both walls lie at the outer value and material
    // is what is below it. With inner 0.2 and outer 2.2, a distance of 0.2 becomes 2.2, 1.2 stays,
    // and -1 inside the scan becomes 3.4, which is empty.
    for (size_t i = 0; i < count; ++i)
      if (v[i] <= middle) v[i] = 2 * middle - v[i];
    values->Modified();

    // ---- the new shell becomes this object's -----------------------------------------------------
    previous.volume = shellVolume;
    previous.generated = std::move(generatedDistances);
    previous.inner = innerOffset;
    previous.outer = outerOffset;
    previous.cap = capDistance;
    previous.flipped = normalsFlipped;
    previous.shellObject = services.GetShellVolumeObject();
    // Set after the last value is saved and before the first one is replaced, so a failure at a
    // later step finds a complete copy to restore.
    committed = true;
    services.SetShellVolumeObject(this);
    innerOffset = inner;
    outerOffset = outer;
    capDistance = cap;
    normalsFlipped = flipped;
    shellVolume = volume;
    generatedDistances = std::move(generated);
    implicitModeller = modeller;

    // ---- border strips and sleeves ---------------------------------------------------------------
    if (layout == kSurgicalGuideLayout) {
      GlobalLog("GenerateGuide ApplyBorderShape");
      // A border that does not exist is skipped, and each one found starts with a fresh seed.
      for (const char* name : {"insertion_border", "border"}) {
        if (TPolyObjectVTK* border = services.FindObjectMesh(name)) {
          TBorderSeed seed;
          ApplyBorderShape(border, 1, seed);
        }
      }
      GlobalLog("GenerateGuide ReconstructSurfaceFromImplicitModeller");
      timer.restart();
      services.MergeGuides(this);
      GlobalLog(QString("MergeGuides time %1").arg(timer.elapsed()));
    }
    timer.restart();
    if (layout == kSurgicalGuideLayout) services.ExtrudeGuideTops(this);
    GlobalLog(QString("ExtrudeGuideTops time %1").arg(timer.elapsed()));

    // ---- smoothing -------------------------------------------------------------------------------
    auto smoothing = vtkSmartPointer<vtkImageGaussianSmooth>::New();
    // Smoothing comes after the border, merge and extrusion steps so that it takes in their edits.
    // The deviations are in voxels, not in model units.
    smoothing->SetInputData(shellVolume);
    smoothing->SetStandardDeviations(1, 1, 1);
    {
      TVtkActivityScope processing(kVtkProcessing);
      smoothing->Update();
    }
    auto smoothedVolume = vtkSmartPointer<vtkImageData>::New();
    smoothedVolume->ShallowCopy(smoothing->GetOutput());
    if (!HasAllValues(smoothedVolume)) throw GenerationFailure{"not enough memory to smooth the shell."};
    shellSmoothing = smoothing;
    // The smoothed grid has the same number of points, so generatedDistances, which stays
    // unsmoothed, still matches it index by index.
    shellVolume = smoothedVolume;
    // Has to follow the exchange of the volume, as anything cached for cuts belongs to the old
    // one.
    InvalidateCutCache();
  } catch (const GenerationFailure& failure) {
    restore();
    ShowGenerationFailure(failure.message);
    return false;
  } catch (const std::bad_alloc&) {
    // This handler stands before the general one because bad_alloc derives from std::exception and
    // would be caught there.
    restore();
    ShowGenerationFailure("not enough memory.");
    return false;
  } catch (const std::exception& error) {
    restore();
    CatchException("The guide shell could not be generated.", &error);
    return false;
  }

  // ---- the shell's surface ---------------------------------------------------------------------------
  services.SetShellVolumeObject(this);
  // From here on the shell is kept: these steps are outside the try block and nothing rolls them
  // back.
  UpdateShellDisplay(nullptr);
  // The undercut item is optional; when present, it shows this object's shell in its own colour.
  if (TPolyObjectVTK* surface = services.GetUndercutItemMesh()) {
    surface->UpdateShellDisplay(this);
    services.SetItemColor(surface, QColor(255, 192, 1));
  }
  services.SetGuideLock(true);
  return true;
}

// Edits the current volume in place, using the distances saved at generation. Voxels at or beyond
// the tested distance keep their edited values.
void TPolyObjectVTK::ReimposeModelClearance() {
  vtkDoubleArray* values = DoubleValues(shellVolume);
  if (!values) {
    CatchException("Volume data not available, plese start from scratch.");
    return;
  }
  const size_t count = static_cast<size_t>(values->GetNumberOfTuples());
  // Distances of another grid (or none) cannot be laid over this volume.
  if (generatedDistances.empty() || generatedDistances.size() != count) return;
  double* v = values->GetPointer(0);
  const double I = innerOffset, O = outerOffset;
  if (ViewServices().GetLayoutType() == kUndercutLayout) {
    // The scan and its clearance become material: the block-out object.
    for (size_t i = 0; i < count; ++i) {
      const double d = generatedDistances[i];
      // The minimum can only add material. Deep in the scan, a distance of -1 was folded to 3.4
      // and is now set to -1, well below the outer value.
      if (d < I) v[i] = std::min(d, v[i]);
    }
  } else {
    // The clearance around the scan becomes empty again; the inner surface returns to its place.
    const double reach = capDistance - O + I;
    for (size_t i = 0; i < count; ++i) {
      const double d = generatedDistances[i];
      // The same mirror as at generation, since I + O is twice the middle: a distance of 0 gives
      // 2.4, empty, and 0.2 gives 2.2, the wall itself. The maximum can only remove material, so
      // places already cut away stay empty.
      if (d < reach) v[i] = std::max(I + O - d, v[i]);
    }
  }
  // The values were written through a raw pointer, which the array does not notice, so array and
  // image are marked as changed for the filters that read them.
  values->Modified();
  shellVolume->Modified();
}
