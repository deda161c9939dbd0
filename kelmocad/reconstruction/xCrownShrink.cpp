#include "xCrownShrink.h"

#include "xBottomSurface.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> CopyWithNormals(vtkPolyData* source) {
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  CopyMesh(source, copy, false, false);
  ComputeMeshNormals(copy);
  return copy;
}

}  // namespace

xCrownShrink::xCrownShrink() = default;

xCrownShrink::xCrownShrink(vtkPolyData* outer, vtkPolyData* inner, bool maxilla_, const float dir[3], bool pontic_,
                           float stitchingOffset_)
    : maxilla(maxilla_), pontic(pontic_), stitchingOffset(stitchingOffset_) {
  if (dir)
    for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  vtkNew<vtkPolyData> empty;
  outerMesh = CopyWithNormals(outer ? outer : empty.GetPointer());
  if (inner) innerMesh = CopyWithNormals(inner);
  workLabel = std::make_unique<xMeshLabel>(QStringLiteral("Crown Shrink"), 6, -1, outerMesh, false);
  workLabel->SetMaxilla(maxilla);
  // The margin is where the inner mesh joins: the shrinking tools must leave it.
  workLabel->ProtectBoundary(false);
}

xCrownShrink::~xCrownShrink() = default;

void xCrownShrink::GetDirection(float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = direction[i];
}

const xCrownShrink& xCrownShrink::GetInnermost() const {
  const xCrownShrink* shrink = this;
  while (shrink->Secondary) shrink = shrink->Secondary.get();
  return *shrink;
}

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
  if (innermost.pontic || !innermost.innerMesh) {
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

QDomElement xCrownShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownShrink"));
  parent.appendChild(element);
  WriteArray32(doc, element, QStringLiteral("ShrinkedId"), &ShrinkedId, 1);
  WriteArray32(doc, element, QStringLiteral("CrownShrinkId"), &CrownShrinkId, 1);
  if (Secondary) Secondary->WriteData(doc, element, project);
  return element;
}

bool xCrownShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("ShrinkedId")) return ReadValues(element, &ShrinkedId, 1, 4);
  if (tag == QLatin1String("CrownShrinkId")) return ReadValues(element, &CrownShrinkId, 1, 4);
  if (tag == QLatin1String("CrownShrink")) {
    Secondary = std::make_unique<xCrownShrink>();
    return ReadChildren(Secondary.get(), element, project, false);
  }
  return true;
}
