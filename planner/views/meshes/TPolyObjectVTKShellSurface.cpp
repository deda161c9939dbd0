// The visible surface of a guide or tray shell: the iso-surface of the shell volume at the outer
// offset, rebuilt whole after generation, undo and merges.  In the undercut layout the surface
// can be coloured by a per-vertex offset.
//
// The offset the colouring samples: the shell's offsetImage when someone has set one, else an
// image of the shell volume's geometry holding the shell's generated (unfolded) distances from
// the scan.  The colour map is centred on innerOffset, so the surface shows green where it lies
// at the clearance distance from the scan and turns red or blue one model unit nearer or further.

#include "ErrorReporting.h"
#include "TPolyObjectVTK.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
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

}  // namespace

void TPolyObjectVTK::UpdateShellDisplay(TPolyObjectVTK* shell) {
  BuildModelTransforms();
  RebuildShellSurface(shell);
}

vtkDoubleArray* TPolyObjectVTK::GetOffsetValues() const { return offsetValues; }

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

void TPolyObjectVTK::RebuildShellSurface(TPolyObjectVTK* shell) {
  TPolyObjectVTK* owner = shell ? shell : this;
  const int layout = ViewServices().GetLayoutType();

  // Without a volume there is nothing to contour: report once and keep the current surface.
  if (!owner->shellVolume) {
    CatchException(kNoVolumeText);
    return;
  }
  owner->ReimposeModelClearance();

  surfaceContour = vtkSmartPointer<vtkMarchingCubes>::New();
  surfaceContour->ComputeGradientsOff();
  // The contour value on every point says nothing; the only scalars shown are the offsets.
  surfaceContour->ComputeScalarsOff();
  surfaceContour->SetComputeNormals(0);
  surfaceContour->SetInputData(owner->shellVolume);
  surfaceContour->SetValue(0, owner->outerOffset);
  surfaceContour->Update();

  if (shell && layout == kUndercutLayout) ColourByOffset(shell, surfaceContour->GetOutput());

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

  actor->SetPosition(shell->actor->GetPosition());
  actor->SetOrientation(shell->actor->GetOrientation());
  surfaceNormals = vtkSmartPointer<vtkPolyDataNormals>::New();
  surfaceNormals->SetInputConnection(surfacePlacement->GetOutputPort());
  surfaceNormals->SplittingOff();
  surfaceNormals->ComputePointNormalsOn();
  surfaceNormals->Update();
  SetMeshConnection(surfaceNormals->GetOutputPort());
}
