// The visible surface of a guide or tray shell: the iso-surface of the shell volume at the outer
// offset, rebuilt in full after generation, undo and merges, or only inside the last edited box
// while a voxel tool is dragged (the rest of the surface is kept as it is).  In the undercut
// layout the surface can be coloured by a per-vertex offset.
//
// The offset the colouring samples: the shell's offsetImage when someone has set one, else an
// image of the shell volume's geometry holding the shell's generated (unfolded) distances from
// the scan.  The colour map is centred on innerOffset, so the surface shows green where it lies
// at the clearance distance from the scan and turns red or blue one model unit nearer or further.

#include "ErrorReporting.h"
#include "TPolyObjectVTK.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkBox.h>
#include <vtkCleanPolyData.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkExtractPolyDataGeometry.h>
#include <vtkImageData.h>
#include <vtkImageInterpolator.h>
#include <vtkMarchingCubes.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <QColor>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kUndercutLayout = 27;
constexpr int kTrayLayout = 33;
constexpr int kTrayLayout2 = 34;
constexpr int kMeshObjectType = 33;
const char* const kNoVolumeText = "Volume data not available, plese start from scratch.";

// The name of the shell's surface item in the layout.
QString ShellItemName(int layout) {
  if (layout == kUndercutLayout) return QStringLiteral("Undercut");
  if (layout == kTrayLayout || layout == kTrayLayout2) return QStringLiteral("Tray");
  return QStringLiteral("Surgical Guide");
}

// Re-contour margin in voxels around the edited box.  A tilted insertion direction in the
// undercut layout lets an edit change the blocked-out surface sideways, further the more the
// direction leans, so the box grows with the horizontal part of the direction.
int EditMargin(int layout, const int indexBounds[6]) {
  if (layout != kUndercutLayout) return 1;
  double d[3];
  if (!ViewServices().GetInsertionDirection(d)) return 1;
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(length > 0) || !std::isfinite(length)) return 1;
  for (double& v : d) v /= length;
  double h[3] = {d[0], d[1], 0};
  const double hLength = std::sqrt(h[0] * h[0] + h[1] * h[1]);
  if (!(hLength > 0)) return 1;
  for (double& v : h) v /= hLength;
  const double s = std::fabs(h[0] * d[0] + h[1] * d[1] + h[2] * d[2]);
  if (!(s > 1e-4)) return 1;
  double extent = 100000;
  for (int axis = 0; axis < 3; ++axis)
    extent = std::min(extent, double(indexBounds[2 * axis + 1] - indexBounds[2 * axis]));
  return int(std::trunc(extent * s * 0.5)) + 3;
}

}  // namespace

void TPolyObjectVTK::UpdateShellDisplay(TPolyObjectVTK* shell, int full) {
  BuildModelTransforms();
  RebuildShellSurface(shell, full);
}

vtkDoubleArray* TPolyObjectVTK::GetOffsetValues() const { return offsetValues; }

bool TPolyObjectVTK::PrepareEditedBox(TPolyObjectVTK* shell, int layout) {
  vtkImageData* volume = shell->shellVolume;
  if (!surfaceExtract) {
    surfaceExtract = vtkSmartPointer<vtkExtractPolyDataGeometry>::New();
    surfaceExtract->PassPointsOn();
    editBox = vtkSmartPointer<vtkBox>::New();
  }
  TEditedRegion& region = shell->editedRegion;
  const double* b = region.bounds;
  editBox->SetBounds(std::min(b[0], b[1]), std::max(b[0], b[1]), std::min(b[2], b[3]),
                     std::max(b[2], b[3]), std::min(b[4], b[5]), std::max(b[4], b[5]));

  const int margin = EditMargin(layout, region.indexBounds);
  int dims[3];
  volume->GetDimensions(dims);
  int* ib = region.indexBounds;
  for (int axis = 0; axis < 3; ++axis) {
    ib[2 * axis] = std::max(0, ib[2 * axis] - margin);
    ib[2 * axis + 1] = std::min(dims[axis] - 1, ib[2 * axis + 1] + margin);
    if (ib[2 * axis + 1] < ib[2 * axis]) return false;  // the box lies outside the volume
  }

  // The part of the surface that stays.  The extraction works on a snapshot of the current
  // surface: connected to the surface's pipeline it would feed on the append filter that it
  // feeds itself after the first partial rebuild.
  vtkPolyData* current = nullptr;
  if (vtkPolyDataAlgorithm* algorithm = GetPolyDataAlgorithm())
    current = algorithm->GetOutput();
  else
    current = GetPolyData();
  auto snapshot = vtkSmartPointer<vtkPolyData>::New();
  snapshot->DeepCopy(current);
  surfaceExtract->SetInputData(snapshot);
  surfaceExtract->SetImplicitFunction(editBox);
  surfaceExtract->ExtractInsideOff();
  surfaceExtract->Modified();
  surfaceExtract->Update();

  const int size[3] = {ib[1] - ib[0] + 1, ib[3] - ib[2] + 1, ib[5] - ib[4] + 1};
  int subDims[3] = {0, 0, 0};
  if (editSubVolume) editSubVolume->GetDimensions(subDims);
  if (!editSubVolume || subDims[0] != size[0] || subDims[1] != size[1] || subDims[2] != size[2]) {
    editSubVolume = vtkSmartPointer<vtkImageData>::New();
    editSubVolume->SetDimensions(size[0], size[1], size[2]);
    editSubVolume->AllocateScalars(VTK_DOUBLE, 1);
  }
  double spacing[3], origin[3], shellPosition[3], ownPosition[3];
  volume->GetSpacing(spacing);
  volume->GetOrigin(origin);
  shell->GetActor()->GetPosition(shellPosition);
  GetActor()->GetPosition(ownPosition);
  editSubVolume->SetSpacing(spacing);
  editSubVolume->SetOrigin(origin[0] + ib[0] * spacing[0] + shellPosition[0] - ownPosition[0],
                           origin[1] + ib[2] * spacing[1] + shellPosition[1] - ownPosition[1],
                           origin[2] + ib[4] * spacing[2] + shellPosition[2] - ownPosition[2]);

  auto* source = static_cast<const double*>(volume->GetScalarPointer());
  auto* target = static_cast<double*>(editSubVolume->GetScalarPointer());
  const vtkIdType nx = dims[0];
  const vtkIdType nxy = vtkIdType(dims[0]) * dims[1];
  for (int k = 0; k < size[2]; ++k)
    for (int j = 0; j < size[1]; ++j) {
      const double* row = source + ib[0] + nx * (ib[2] + j) + nxy * (ib[4] + k);
      std::memcpy(target + vtkIdType(size[0]) * (j + vtkIdType(size[1]) * k), row,
                  sizeof(double) * size_t(size[0]));
    }
  editSubVolume->Modified();
  return true;
}

vtkImageData* TPolyObjectVTK::OffsetImageOf(TPolyObjectVTK* shell) {
  if (shell->offsetImage) return shell->offsetImage;
  vtkImageData* volume = shell->shellVolume;
  const std::vector<double>& distances = shell->generatedDistances;
  if (!volume || distances.empty() || vtkIdType(distances.size()) != volume->GetNumberOfPoints())
    return nullptr;
  if (!distanceOffsetImage) distanceOffsetImage = vtkSmartPointer<vtkImageData>::New();
  distanceOffsetImage->SetDimensions(volume->GetDimensions());
  distanceOffsetImage->SetSpacing(volume->GetSpacing());
  distanceOffsetImage->SetOrigin(volume->GetOrigin());
  distanceOffsetImage->AllocateScalars(VTK_DOUBLE, 1);
  std::copy(distances.begin(), distances.end(),
            static_cast<double*>(distanceOffsetImage->GetScalarPointer()));
  distanceOffsetImage->Modified();
  return distanceOffsetImage;
}

void TPolyObjectVTK::RemoveOffsetColouring() {
  GetPolyData()->GetPointData()->RemoveArray("Colors");
  mapper->SetScalarVisibility(0);
  SetMaterial(0, 0, 1, 1);
}

void TPolyObjectVTK::ColourByOffset(TPolyObjectVTK* shell, vtkPolyData* isoSurface) {
  vtkImageData* image = OffsetImageOf(shell);
  if (!ViewServices().IsUndercutColoringOn() || !image) {
    RemoveOffsetColouring();
    return;
  }
  SetMaterial(0, 1, 0.01, 1);
  mapper->SetScalarVisibility(1);
  if (!offsetInterpolator) {
    offsetInterpolator = vtkSmartPointer<vtkImageInterpolator>::New();
    offsetInterpolator->SetInterpolationModeToNearest();
    mapper->InterpolateScalarsBeforeMappingOn();
  }
  // Set again on every coloured rebuild: a new generation brings a new image, a new centre and
  // possibly flipped normals.
  offsetInterpolator->Initialize(image);
  offsetInterpolator->Update();
  const double c = shell->innerOffset;
  const double nearColour[3] = {1, 0, 0};
  const double farColour[3] = {0, 0, 1};
  const double* below = shell->normalsFlipped ? farColour : nearColour;
  const double* above = shell->normalsFlipped ? nearColour : farColour;
  vtkNew<vtkColorTransferFunction> colours;
  colours->AddRGBPoint(c - 1, below[0], below[1], below[2]);
  colours->AddRGBPoint(c, 0, 1, 0);
  colours->AddRGBPoint(c + 1, above[0], above[1], above[2]);
  mapper->SetLookupTable(colours);
  mapper->UseLookupTableScalarRangeOn();

  offsetValues = vtkSmartPointer<vtkDoubleArray>::New();
  offsetValues->SetName("Offset");
  const vtkIdType count = isoSurface->GetNumberOfPoints();
  offsetValues->SetNumberOfTuples(count);
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    isoSurface->GetPoint(i, p);
    offsetValues->SetValue(i, offsetInterpolator->Interpolate(p[0], p[1], p[2], 0));
  }
  isoSurface->GetPointData()->AddArray(offsetValues);
  isoSurface->GetPointData()->SetActiveScalars("Offset");
}

void TPolyObjectVTK::RebuildShellSurface(TPolyObjectVTK* shell, int full) {
  TPolyObjectVTK* owner = shell ? shell : this;
  const int layout = ViewServices().GetLayoutType();

  vtkImageData* input = nullptr;
  if (full) {
    // Without a volume there is nothing to contour: report once and keep the current surface.
    if (!owner->shellVolume) {
      CatchException(kNoVolumeText);
      return;
    }
    owner->ReimposeModelClearance();
    input = owner->shellVolume;
  } else {
    if (!shell || !shell->shellVolume) {
      CatchException("source missing");
      return;
    }
    if (!PrepareEditedBox(shell, layout)) return;
    input = editSubVolume;
  }

  surfaceContour = vtkSmartPointer<vtkMarchingCubes>::New();
  surfaceContour->ComputeGradientsOff();
  // The contour value on every point says nothing; the only scalars shown are the offsets.
  surfaceContour->ComputeScalarsOff();
  surfaceContour->SetComputeNormals(full ? 0 : 1);
  surfaceContour->SetInputData(input);
  surfaceContour->SetValue(0, owner->outerOffset);
  surfaceContour->Update();

  if (full && shell && layout == kUndercutLayout) ColourByOffset(shell, surfaceContour->GetOutput());

  surfacePlacement = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  surfacePlacement->SetInputConnection(surfaceContour->GetOutputPort());
  if (layout == kUndercutLayout && owner->undercutTransform)
    surfacePlacement->SetTransform(owner->undercutTransform);
  else
    surfacePlacement->SetTransform(vtkSmartPointer<vtkTransform>::New());
  surfacePlacement->Update();

  if (!shell) {
    // This object carries the volume itself: its surface becomes the shell's item.
    TViewServices& services = ViewServices();
    const QString name = ShellItemName(layout);
    services.DeleteObjectsByName(name, kMeshObjectType);
    TPolyObjectVTK* item = services.AddPolyDataObject(surfacePlacement->GetOutput(), name,
                                                      QColor(255, 192, 1), actor, QString(), true);
    services.SetUndercutItem(item);
    return;
  }

  if (full) {
    actor->SetPosition(shell->actor->GetPosition());
    actor->SetOrientation(shell->actor->GetOrientation());
    surfaceNormals = vtkSmartPointer<vtkPolyDataNormals>::New();
    surfaceNormals->SetInputConnection(surfacePlacement->GetOutputPort());
    surfaceNormals->SplittingOff();
    surfaceNormals->ComputePointNormalsOn();
    surfaceNormals->Update();
    SetMeshConnection(surfaceNormals->GetOutputPort());
    return;
  }

  surfaceClean = vtkSmartPointer<vtkCleanPolyData>::New();
  surfaceClean->SetInputConnection(surfacePlacement->GetOutputPort());
  surfaceClean->PointMergingOn();
  surfaceClean->SetTolerance(1e-10);
  surfaceClean->Update();
  CopyBoundaryNormals(surfaceClean->GetOutput(), surfaceExtract->GetOutput());
  surfaceAppend = vtkSmartPointer<vtkAppendPolyData>::New();
  surfaceAppend->AddInputConnection(surfaceExtract->GetOutputPort());
  surfaceAppend->AddInputConnection(surfaceClean->GetOutputPort());
  surfaceAppend->Update();
  SetMeshConnection(surfaceAppend->GetOutputPort());
}
