#include "xTeethChainWidgetUndo.h"

#include "xTeethChainWidget.h"

#include <vtkGlyph3D.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkUnsignedCharArray.h>
#include "xContactShape.h"
#include "xParametricSpline.h"

namespace {

vtkSmartPointer<vtkPoints> Copy(vtkPoints* points) {
  auto copy = vtkSmartPointer<vtkPoints>::New();
  copy->SetDataTypeToFloat();
  copy->DeepCopy(points);
  return copy;
}

// Exchanges the coordinates of the snapshot and the tool's point set (same object identities, so
// the pipelines that read them stay connected).
void Exchange(vtkPoints* live, vtkSmartPointer<vtkPoints>& stored) {
  vtkSmartPointer<vtkPoints> now = Copy(live);
  live->DeepCopy(stored);
  live->Modified();
  stored = now;
}

}  // namespace

xTeethChainWidgetUndo::xTeethChainWidgetUndo(xTeethChainWidget* tool_) : tool(tool_) {
  for (int c = 0; c < 2; ++c) {
    const auto& chain = tool->chains[c];
    Snapshot& s = chains[c];
    s.referenceCentres = Copy(chain.referenceCentres);
    s.centres = Copy(chain.centres);
    s.anchors = Copy(chain.anchors);
    s.handles = Copy(chain.handles->GetPoints());
    for (const auto& t : chain.referenceTransforms) {
      auto copy = vtkSmartPointer<vtkTransform>::New();
      copy->SetMatrix(t->GetMatrix());
      s.referenceTransforms.push_back(copy);
    }
  }
}

void xTeethChainWidgetUndo::Undo() {
  for (int c = 0; c < 2; ++c) {
    auto& chain = tool->chains[c];
    Snapshot& s = chains[c];
    Exchange(chain.referenceCentres, s.referenceCentres);
    Exchange(chain.centres, s.centres);
    Exchange(chain.anchors, s.anchors);
    Exchange(chain.handles->GetPoints(), s.handles);
    std::swap(chain.referenceTransforms, s.referenceTransforms);
  }
  // On redo this record comes before the teeth's own: the tool syncs its shapes again before
  // every query as well.
  tool->SyncContactShapes();
  tool->MarkModified();
}
