// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_for.h>

#include "xVolumeLabel.h"

#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "xColor.h"
#include "xHeadlightShader.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshNormals.h"
#include "xProjectElements.h"
#include "xSaveProject.h"
#include "xViewProps.h"

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One double per voxel of the given structure, all zero.
vtkSmartPointer<vtkImageData> MakeDoubleImage(const int dims[3], const double spacing[3], const double origin[3]) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims);
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(image->GetScalarPointer());
  std::fill(values, values + image->GetNumberOfPoints(), 0.0);
  return image;
}

bool SameStructure(vtkImageData* a, vtkImageData* b) {
  int da[3], db[3];
  a->GetDimensions(da);
  b->GetDimensions(db);
  return std::equal(da, da + 3, db);
}

double* DoubleValues(vtkImageData* image) {
  auto* scalars = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
  return scalars && scalars->GetNumberOfValues() == image->GetNumberOfPoints() && image->GetNumberOfPoints() > 0
             ? scalars->GetPointer(0)
             : nullptr;
}

// The image as doubles (first component) in a new image of its structure; null without scalars
// for every voxel.
vtkSmartPointer<vtkImageData> AsDoubleImage(vtkImageData* image) {
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetNumberOfTuples() != image->GetNumberOfPoints()) return nullptr;
  int dims[3];
  image->GetDimensions(dims);
  auto copy = MakeDoubleImage(dims, image->GetSpacing(), image->GetOrigin());
  double* out = DoubleValues(copy);
  if (!out) return copy;
  tbb::parallel_for(vtkIdType(0), scalars->GetNumberOfTuples(),
                    [&](vtkIdType i) { out[i] = scalars->GetComponent(i, 0); });
  return copy;
}

bool ReadFlag(const QDomElement& element, std::uint8_t& flag) { return xSerialize::ReadValues(element, &flag, 1, 1); }

}  // namespace

// ---------------------------------------------------------------------------- construction

xVolumeLabel::xVolumeLabel(QString name, int kind, int id) : xVisualObject(std::move(name), kind, id) {
  SetColor(GetDefaultObjectColor(kind).ToArray());
  CreatePipeline();
}

xVolumeLabel::xVolumeLabel(const xVolumeLabel& other, int newId) : xVisualObject(other, newId, false) {
  thicknessShown = other.thicknessShown;
  maxRange = other.maxRange;
  thicknessTarget = other.thicknessTarget;
  flipIntensities = other.flipIntensities;
  enableVolumeMask = other.enableVolumeMask;
  obtainedByThreshold = other.obtainedByThreshold;
  CreatePipeline();
  volume->DeepCopy(other.volume);
  volumeMask->DeepCopy(other.volumeMask);
  ResizeWorkVector();
}

xVolumeLabel::xVolumeLabel() { CreatePipeline(); }

xVolumeLabel::~xVolumeLabel() = default;

void xVolumeLabel::CreatePipeline() {
  volume = vtkSmartPointer<vtkImageData>::New();
  volumeMask = vtkSmartPointer<vtkImageData>::New();
  lookupTable = vtkSmartPointer<vtkColorTransferFunction>::New();
  capValue = -1.0;
  surfaceFilter = vtkSmartPointer<vtkFlyingEdges3D>::New();
  surfaceFilter->SetNumberOfContours(1);
  surfaceFilter->SetValue(0, 0.0);
  surfaceFilter->ComputeNormalsOn();
  surfaceFilter->ComputeGradientsOff();
  surfaceFilter->ComputeScalarsOff();
  surfaceFilter->SetInputData(volume);
  viewProps = std::make_unique<xViewProps>(actor);
  UpdateActor();
}

// ---------------------------------------------------------------------------- volume and mask

vtkImageData* xVolumeLabel::GetVolume() const { return volume; }
vtkImageData* xVolumeLabel::GetVolumeMask() const { return volumeMask; }
vtkColorTransferFunction* xVolumeLabel::GetLookupTable() const { return lookupTable; }

double* xVolumeLabel::GetVolumeValues() const { return DoubleValues(volume); }
double* xVolumeLabel::GetMaskValues() const { return DoubleValues(volumeMask); }
vtkIdType xVolumeLabel::GetVoxelCount() const { return GetVolumeValues() ? volume->GetNumberOfPoints() : 0; }

bool xVolumeLabel::SetGrid(const int dimensions[3], const double spacing[3], const double origin[3]) {
  vtkIdType count = 1;
  for (int i = 0; i < 3; ++i) {
    if (dimensions[i] <= 0 || !(spacing[i] > 0) || !std::isfinite(spacing[i]) || !std::isfinite(origin[i]))
      return false;
    // A grid whose voxel count does not fit (or could not be held) is refused, not wrapped.
    if (count > (vtkIdType(1) << 40) / dimensions[i]) return false;
    count *= dimensions[i];
  }
  volume->DeepCopy(MakeDoubleImage(dimensions, spacing, origin));
  volumeMask->DeepCopy(MakeDoubleImage(dimensions, spacing, origin));
  ResizeWorkVector();
  return true;
}

bool xVolumeLabel::SetVolumeFrom(vtkImageData* image) {
  vtkSmartPointer<vtkImageData> copy = AsDoubleImage(image);
  if (!copy) return false;
  volume->DeepCopy(copy);
  if (!SameStructure(volume, volumeMask) || !GetMaskValues()) volumeMask->Initialize();
  ResizeWorkVector();
  return true;
}

void xVolumeLabel::GetDimensions(int out[3]) const { volume->GetDimensions(out); }
void xVolumeLabel::GetSpacing(double out[3]) const { volume->GetSpacing(out); }
void xVolumeLabel::GetOrigin(double out[3]) const { volume->GetOrigin(out); }

double xVolumeLabel::GetMaxSpacing() const {
  const double* s = volume->GetSpacing();
  return std::max({s[0], s[1], s[2]});
}

double xVolumeLabel::GetMinSpacing() const {
  const double* s = volume->GetSpacing();
  return std::min({s[0], s[1], s[2]});
}

void xVolumeLabel::ResetVolumeMask(double x) {
  const double* values = GetVolumeValues();
  if (!values) {
    volumeMask->Initialize();
    ResizeWorkVector();
    return;
  }
  int dims[3];
  volume->GetDimensions(dims);
  auto mask = MakeDoubleImage(dims, volume->GetSpacing(), volume->GetOrigin());
  double* out = DoubleValues(mask);
  tbb::parallel_for(vtkIdType(0), volume->GetNumberOfPoints(), [&](vtkIdType i) { out[i] = values[i] - x; });
  volumeMask = mask;
  ResizeWorkVector();
}

void xVolumeLabel::ApplyVolumeMask() {
  if (!enableVolumeMask) return;
  double* values = GetVolumeValues();
  const double* mask = GetMaskValues();
  // A mask of another structure cannot limit this volume.
  if (!values || !mask || !SameStructure(volume, volumeMask)) return;
  const double s = flipIntensities ? -1.0 : 1.0;
  const double range = 2.0 * GetMaxSpacing();
  tbb::parallel_for(vtkIdType(0), volume->GetNumberOfPoints(), [&](vtkIdType i) {
    if (s * mask[i] < range) values[i] = s * std::min(s * mask[i], s * values[i]);
  });
  volume->Modified();
}

// New zeroed memory each time: a load or a new volume leaves the pages untouched until an edit
// writes them, and a snapshot writes them once.
void xVolumeLabel::ResizeWorkVector() { work = WorkValues(size_t(GetVoxelCount())); }

void xVolumeLabel::SnapshotVolume() {
  ResizeWorkVector();
  const double* values = GetVolumeValues();
  if (!values) return;
  tbb::parallel_for(size_t(0), work.size(), [&](size_t i) { work[i] = values[i]; });
}

// ---------------------------------------------------------------------------- surface

void xVolumeLabel::MarkVolumeModified() {
  volume->Modified();
  surfaceFilter->Modified();
}

void xVolumeLabel::UpdatePipeline() {
  MarkVolumeModified();
  if (GetVoxelCount() > 0) {
    surfaceFilter->Update();
    mesh->ShallowCopy(surfaceFilter->GetOutput());
  } else {
    mesh->Initialize();
  }
  mesh->Modified();
  UpdateRepresentations(0);
}

void xVolumeLabel::UpdateRepresentations(int mode) {
  for (auto& entry : Representations()) entry.second->SetUpdateMode(mode);
}

void xVolumeLabel::RefreshView(const xViewWidget* view) {
  volume->Modified();
  if (x2DRepresentation* drawing = Get2DRepresentation(view)) drawing->SetUpdateMode(0);
}

void xVolumeLabel::GetWorldMesh(vtkPolyData* out) const {
  out->DeepCopy(mesh);
  TransformMesh(out, transform, false);
}

// ---------------------------------------------------------------------------- scene

void xVolumeLabel::OnViewEvent(xViewWidget* view, int code) {
  if (code == kViewShown || code == kViewUpdated) UpdateActor();
  auto& drawings = Representations();
  // A view tells of its end from its base destructor, when it is no slice view any more: the
  // drawing is released by the view's address, before it could reach the view again.
  if (code == kViewDestroyed && drawings.erase(view) > 0) return;
  if (auto* slice = dynamic_cast<x2DViewWidget*>(view)) {
    if (code == kViewDestroyed) return;
    auto it = drawings.find(view);
    if (it == drawings.end()) {
      // Drawn in the slice views only with the render mask's slice bit.
      if (!(GetRenderMask() & kRender2D)) return;
      auto drawing = std::make_shared<x2DRepresentation>(slice, volume.Get(), transform, transformInv);
      const std::array<float, 4> rgba = GetColor();
      drawing->SetColor(rgba.data());
      drawing->SetOpacity(GetOpacity());
      it = drawings.emplace(view, std::move(drawing)).first;
    }
    it->second->SetVisibility(IsVisible());
    static_cast<x2DRepresentation*>(it->second.get())->OnViewEvent(code, IsRenderOverlay());
    return;
  }
  if (!(GetRenderMask() & kRender3D) && (code == kViewShown || code == kViewUpdated)) return;
  viewProps->OnViewEvent(view, code, IsRenderOverlay() ? 1 : 0);
}

x2DRepresentation* xVolumeLabel::Get2DRepresentation(const xViewWidget* view) const {
  const auto it = Representations().find(view);
  // Every drawing the label keeps is one it made in OnViewEvent.
  return it == Representations().end() ? nullptr : static_cast<x2DRepresentation*>(it->second.get());
}

bool xVolumeLabel::HoldsProp(const vtkProp* prop) const { return prop && prop == actor.Get(); }

void xVolumeLabel::LeaveViews() {
  viewProps = std::make_unique<xViewProps>(actor);
  xVisualObject::LeaveViews();
}

void xVolumeLabel::UpdateActor() {
  // The visual object's update hands the mesh to the mapper with scalar colouring off; offset
  // regions or thickness shown on the surface stay shown.
  const int scalarColouring = mapper->GetScalarVisibility();
  xVisualObject::UpdateActor();
  mapper->SetScalarVisibility(scalarColouring);
  const std::array<float, 4> rgba = GetColor();
  for (auto& entry : Representations()) {
    entry.second->SetColor(rgba.data());
    entry.second->SetOpacity(GetOpacity());
    entry.second->SetVisibility(IsVisible());
  }
}

void xVolumeLabel::SetScalarColouring(bool on) {
  auto* mapper = vtkPolyDataMapper::SafeDownCast(actor->GetMapper());
  if (!on) {
    mapper->ScalarVisibilityOff();
    return;
  }
  mapper->SetLookupTable(lookupTable);
  mapper->SetScalarModeToUsePointData();
  mapper->SetColorModeToMapScalars();
  mapper->ScalarVisibilityOn();
}

// ---------------------------------------------------------------------------- project

QDomElement xVolumeLabel::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xVisualObject::WriteData(doc, parent, project);
  WriteBytes(doc, element, QStringLiteral("FlipIntesities"), &flipIntensities, 1);
  WriteBytes(doc, element, QStringLiteral("EnableVolumeMask"), &enableVolumeMask, 1);
  WriteBytes(doc, element, QStringLiteral("ObtainedByThreshold"), &obtainedByThreshold, 1);
  WriteArray64(doc, element, QStringLiteral("MaxRange"), &maxRange, 1);
  if (project) {
    const std::int64_t at = project->AppendImage(volume);
    WriteArray64(doc, element, QStringLiteral("Volume"), &at, 1);
    // A mask that is the volume's own values (what ResetVolumeMask(0) leaves: every blockout and
    // undercut surface) would be a second copy of the largest record: its key names the
    // volume's record instead.
    const std::int64_t maskAt =
        xSaveProject::SameImageRecord(volumeMask, volume) ? at : project->AppendImage(volumeMask);
    WriteArray64(doc, element, QStringLiteral("VolumeMask"), &maskAt, 1);
  }
  WriteArray64(doc, element, QStringLiteral("CapValue"), &capValue, 1);
  for (const auto& shape : impressionShapes) shape->WriteData(doc, element, project);
  return element;
}

bool xVolumeLabel::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("Transform")) {
    // Labels saved before "TransformInv" was written hold "Transform" alone; a stored
    // "TransformInv" follows it in the element and replaces this inverse.
    if (!xVisualObject::ReadData(element, project)) return false;
    transformInv->SetMatrix(transform->GetMatrix());
    transformInv->Inverse();
    return true;
  }
  if (tag == QLatin1String("Opacity")) {
    if (!xVisualObject::ReadData(element, project) || !std::isfinite(GetOpacity())) return false;
    SetOpacity(std::clamp(GetOpacity(), 0.0, 1.0));
    return true;
  }
  if (tag == QLatin1String("FlipIntesities")) return ReadFlag(element, flipIntensities);
  if (tag == QLatin1String("EnableVolumeMask")) return ReadFlag(element, enableVolumeMask);
  if (tag == QLatin1String("ObtainedByThreshold")) return ReadFlag(element, obtainedByThreshold);
  if (tag == QLatin1String("MaxRange")) return ReadValues(element, &maxRange, 1, 8);
  if (tag == QLatin1String("CapValue")) return ReadValues(element, &capValue, 1, 8);
  if (tag == QLatin1String("Volume") || tag == QLatin1String("VolumeMask")) {
    // Read aside first: a record that cannot be read fails the label and leaves it as it was.
    auto read = vtkSmartPointer<vtkImageData>::New();
    if (!project || !project->ReadImageAt(element, read)) return false;
    vtkSmartPointer<vtkImageData> values;
    if (read->GetNumberOfPoints() > 0) {
      // A record of doubles (what a save writes) is already the label's form: it is taken as
      // read, without a second and third copy of a volume that may be hundreds of megabytes.
      values = DoubleValues(read) ? read : AsDoubleImage(read);
      if (!values) return false;
    } else {
      values = vtkSmartPointer<vtkImageData>::New();
    }
    if (tag == QLatin1String("Volume")) {
      // `values` is this read's own image, so sharing its arrays is as good as copying them.
      volume->ShallowCopy(values);
    } else {
      // A mask only limits a volume of its own structure.
      if (values->GetNumberOfPoints() > 0 && !SameStructure(values, volume)) return false;
      volumeMask = values;
    }
    return true;
  }
  if (tag == QLatin1String("ImpressionShape")) {
    // A new shape per element, its children read and then linked up; a shape that cannot be
    // read stops the label's read.
    auto shape = std::make_shared<xImpressionShape>();
    if (!xSerialize::ReadChildren(shape.get(), element, project, true)) return false;
    impressionShapes.push_back(shape);
    return true;
  }
  if (tag == QLatin1String("ImpressionShapes")) {
    // Earlier saves kept the shapes in a container of their own.
    for (QDomElement child = element.firstChildElement(QStringLiteral("ImpressionShape")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("ImpressionShape"))) {
      if (!ReadData(child, project)) return false;
    }
    return true;
  }
  return xVisualObject::ReadData(element, project);
}

void xVolumeLabel::AfterRead(xLoadProject* project) {
  ResizeWorkVector();
  UpdatePipeline();
  if (mesh->GetNumberOfPoints() > 0) ComputeMeshNormals(mesh);
  xVisualObject::AfterRead(project);
}
