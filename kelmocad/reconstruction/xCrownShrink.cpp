/*
 * Keeps a private working copy of a crown's outer mesh, with an optional inner mesh, and turns the
 * two into the shrunk crown on request. Records can nest through Secondary, and the geometry is
 * taken from the last one in that chain, while the document ids are each record's own.
 * BuildShrunkMesh reads the working label and writes only to the caller's mesh, so it can be
 * called again after further edits. WriteData and ReadData store the same state as child elements,
 * and their order matters on loading because some elements rely on earlier ones.
 */
#include "xCrownShrink.h"

#include "xBaseShrink.h"
#include "xBottomSurface.h"
#include "xLoadProject.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <vector>

namespace {

// Normals are computed on the copy, so the mesh passed in keeps its own data.
vtkSmartPointer<vtkPolyData> CopyWithNormals(vtkPolyData* source) {
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  CopyMesh(source, copy, false, false);
  ComputeMeshNormals(copy);
  return copy;
}

}  // namespace

xCrownShrink::xCrownShrink() = default;

// A null outer mesh becomes an empty one, so the working label is still made. A null inner mesh
// stays null, which BuildShrunkMesh takes as nothing to join. A null dir leaves the direction at
// its initial value.
xCrownShrink::xCrownShrink(vtkPolyData* outer, vtkPolyData* inner, bool maxilla_, const float dir[3], bool pontic_,
                           float stitchingOffset_)
    : maxilla(maxilla_), pontic(pontic_), stitchingOffset(stitchingOffset_) {
  if (dir)
    for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  vtkNew<vtkPolyData> empty;
  outerMesh = CopyWithNormals(outer ? outer : empty.GetPointer());
  if (inner) innerMesh = CopyWithNormals(inner);
  MakeWorkLabel(outerMesh);
  // The margin is where the inner mesh joins: the shrinking tools must leave it.
  workLabel->ProtectBoundary(false);
}

// Takes maxilla as it stands at the call, so the flag has to be set first. Boundary protection is
// not set here: the constructor sets it itself, and a loaded record gets it from the stored mask.
void xCrownShrink::MakeWorkLabel(vtkPolyData* mesh) {
  workLabel = std::make_unique<xMeshLabel>(QStringLiteral("Crown Shrink"), 6, -1, mesh, false);
  workLabel->SetMaxilla(maxilla);
}

xCrownShrink::~xCrownShrink() = default;

// The id tested is this record's own, but the cells are those of the innermost record; either one
// is enough.
bool xCrownShrink::IsDone() const {
  const xCrownShrink& innermost = GetInnermost();
  return ShrinkedId != -1 || (innermost.workLabel && innermost.workLabel->GetNumberOfCells() > 0);
}

void xCrownShrink::GetDirection(float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = direction[i];
}

const xCrownShrink& xCrownShrink::GetInnermost() const {
  const xCrownShrink* shrink = this;
  while (shrink->Secondary) shrink = shrink->Secondary.get();
  return *shrink;
}

// Without geometry the result is the document mesh named by the innermost record's CrownShrinkId,
// or else by this record's. If neither is found, out is left untouched.
void xCrownShrink::BuildShrunkMesh(vtkPolyData* out) const {
  if (!out) return;
  const xCrownShrink& innermost = GetInnermost();
  if (!innermost.HasGeometry()) {
    const xMeshLabel* label = innermost.GetCrownShrinkMesh();
    if (!label) label = GetCrownShrinkMesh();
    if (label) label->GetWorldMesh(out);
    return;
  }
  vtkNew<vtkPolyData> work;
  innermost.workLabel->GetWorldMesh(work);
  if (innermost.pontic) {
    // A pontic has no margin: it is moved inward by the shrink value all round, when it is
    // closed; an open one stays as it is.
    const double axis[3] = {innermost.direction[0], innermost.direction[1], innermost.direction[2]};
    // The shrink is tried only on a closed mesh. An open mesh and a failed shrink both end in a
    // plain copy, so out is filled either way.
    if (HasBoundaryEdges(work) || !xBaseShrink().ShrinkClosedSurface(work, axis, out)) CopyMesh(work, out, false, false);
    return;
  }
  if (!innermost.innerMesh) {
    CopyMesh(work, out, false, false);
    return;
  }
  std::vector<vtkPolyData*> parts{work, innermost.innerMesh};
  vtkNew<vtkPolyData> joined;
  AppendMeshes(parts, joined, false, false, false);
  CopyMesh(joined, out, false, false);
}

xMeshLabel* xCrownShrink::GetWorkLabel() const { return GetInnermost().workLabel.get(); }

xMeshLabel* xCrownShrink::GetCrownShrinkMesh() const { return FindDocumentMesh(CrownShrinkId); }

xMeshLabel* xCrownShrink::GetShrinkedMesh() const { return FindDocumentMesh(ShrinkedId); }

// The ids are written even without geometry or project. Maxilla must precede WorkMesh, and
// WorkMesh must precede WorkProtection, since ReadData builds the label from the first and checks
// the mask against the second.
QDomElement xCrownShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownShrink"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("ShrinkedId"), &ShrinkedId, 1);
  WriteArray32(doc, element, QStringLiteral("CrownShrinkId"), &CrownShrinkId, 1);
  if (HasGeometry() && project) {
    const char flags[2] = {maxilla ? char(1) : char(0), pontic ? char(1) : char(0)};
    WriteBytes(doc, element, QStringLiteral("Maxilla"), &flags[0], 1);
    WriteBytes(doc, element, QStringLiteral("Pontic"), &flags[1], 1);
    WriteArray32(doc, element, QStringLiteral("Direction"), direction, 3);
    WriteArray32(doc, element, QStringLiteral("StitchingOffset"), &stitchingOffset, 1);
    WriteArray32(doc, element, QStringLiteral("MinimalThicknessId"), &MinimalThicknessId, 1);
    WritePolyDataElement(doc, element, QStringLiteral("OuterMesh"), outerMesh, project);
    if (innerMesh) WritePolyDataElement(doc, element, QStringLiteral("InnerMesh"), innerMesh, project);
    WritePolyDataElement(doc, element, QStringLiteral("WorkMesh"), workLabel->GetMesh(), project);
    const std::vector<std::uint8_t>& mask = workLabel->GetProtectionMask();
    // The mask bytes go into the project's raw data; the element holds only their 64-bit offset.
    const std::int64_t offset = project->AppendBytes(mask.data(), static_cast<int>(mask.size()));
    WriteArray64(doc, element, QStringLiteral("WorkProtection"), &offset, 1);
  }
  if (Secondary) Secondary->WriteData(doc, element, project);
  return element;
}

// The target is replaced only after a successful read, so a failure keeps the mesh it had.
bool xCrownShrink::ReadMesh(const QDomElement& element, xLoadProject* project,
                            vtkSmartPointer<vtkPolyData>& mesh) const {
  auto read = vtkSmartPointer<vtkPolyData>::New();
  if (!project || !project->ReadPolyDataAt(element, read)) return false;
  mesh = read;
  return true;
}

// Handles one child element per call. An unknown tag returns true, so it is skipped without
// failing the load.
bool xCrownShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ShrinkedId")) return ReadValues(element, &ShrinkedId, 1, 4);
  if (tag == QLatin1String("CrownShrinkId")) return ReadValues(element, &CrownShrinkId, 1, 4);
  if (tag == QLatin1String("MinimalThicknessId")) return ReadValues(element, &MinimalThicknessId, 1, 4);
  if (tag == QLatin1String("Direction")) return ReadValues(element, direction, 3, 4);
  if (tag == QLatin1String("StitchingOffset")) return ReadValues(element, &stitchingOffset, 1, 4);
  if (tag == QLatin1String("Maxilla") || tag == QLatin1String("Pontic")) {
    char on = 0;
    if (!ReadValues(element, &on, 1, 1)) return false;
    (tag == QLatin1String("Maxilla") ? maxilla : pontic) = on != 0;
    return true;
  }
  if (tag == QLatin1String("OuterMesh")) return ReadMesh(element, project, outerMesh);
  if (tag == QLatin1String("InnerMesh")) return ReadMesh(element, project, innerMesh);
  if (tag == QLatin1String("WorkMesh")) {
    vtkSmartPointer<vtkPolyData> mesh;
    if (!ReadMesh(element, project, mesh)) return false;
    MakeWorkLabel(mesh);
    return true;
  }
  if (tag == QLatin1String("WorkProtection")) {
    // The mask belongs to the working mesh read before it and must match it point for point.
    std::int64_t offset = 0;
    if (!workLabel || !project || !xLoadProject::ReadOffset(element, offset)) return false;
    std::vector<std::uint8_t> mask;
    if (!project->HasRawRecord(offset, 0)) {  // an empty mask protects nothing
      // One byte is requested per point, so a working mesh of 5000 points asks for 5000 bytes. If
      // that read fails, the label keeps its present mask.
      mask.resize(static_cast<size_t>(workLabel->GetNumberOfPoints()));
      if (!project->ReadRawRecord(offset, mask.data(), static_cast<std::int64_t>(mask.size()))) return false;
    }
    workLabel->GetProtectionMask() = std::move(mask);
    return true;
  }
  if (tag == QLatin1String("CrownShrink")) {
    // The nested record is attached before its children are read, so it stays in the chain even
    // when reading them fails.
    Secondary = std::make_unique<xCrownShrink>();
    return ReadChildren(Secondary.get(), element, project, false);
  }
  return true;
}
