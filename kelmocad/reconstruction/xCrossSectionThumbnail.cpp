/*
 * Gathers the section's pieces as separate polyline labels, measures their joint box, then binds
 * each label to a temporary off-screen renderer and takes the picture. The labels and the renderer
 * live only for the call. The box must be complete before rendering, because the renderer obtains
 * it through a callback.
 */
#include "xCrossSectionThumbnail.h"

#include "xParametricCrossSection.h"
#include "xPolyLine2DLabel.h"
#include "xSnapshotRenderer.h"

#include <QImage>

#include <vtkActor2D.h>
#include <vtkBoundingBox.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkProperty2D.h>

#include <memory>
#include <vector>

namespace {

// The snapshot renderer's preset that looks down on the section plane.
constexpr int kTopView = 4;

}  // namespace

bool RenderCrossSectionThumbnail(const xParametricCrossSection& section, QImage& image, int width, int height,
                                 const QColor& background, double zoom) {
  // Cleared first, so that the early return below cannot leave an earlier picture in the caller's
  // image.
  image = QImage();
  // Copies are drawn, so the section's own pieces stay bound to the editor's view.
  std::vector<std::unique_ptr<xVisual2DObject>> drawn;
  if (section.GetShape() == xParametricCrossSection::Custom) {
    for (const auto& object : section.GetObjects()) {
      if (auto* line = dynamic_cast<const xPolyLine2DLabel*>(object.get())) {
        drawn.push_back(std::make_unique<xPolyLine2DLabel>(*line));
      } else if (object) {
        // An arc's copy keeps its curve: draw the curve's points as a polyline.
        std::vector<std::array<float, 3>> points;
        vtkPoints* own = object->GetPoints();
        // Without points the loop is skipped, and the object gives an empty label that adds
        // nothing to the box.
        for (vtkIdType i = 0; own && i < own->GetNumberOfPoints(); ++i) {
          double p[3];
          own->GetPoint(i, p);
          points.push_back({{float(p[0]), float(p[1]), float(p[2])}});
        }
        drawn.push_back(std::make_unique<xPolyLine2DLabel>(points));
      }
    }
  } else {
    vtkPoints* outline = section.GetOutlinePoints();
    auto label = std::make_unique<xPolyLine2DLabel>();
    vtkPolyData* mesh = label->GetControlMesh();
    mesh->GetPoints()->DeepCopy(outline);
    const vtkIdType n = outline->GetNumberOfPoints();
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    if (n > 1) {
      // The cell repeats point 0 to close the outline: 4 points give the 5 ids 0, 1, 2, 3, 0.
      lines->InsertNextCell(n + 1);
      for (vtkIdType i = 0; i < n; ++i) lines->InsertCellPoint(i);
      lines->InsertCellPoint(0);
    }
    mesh->SetLines(lines);
    drawn.push_back(std::move(label));
  }
  vtkBoundingBox box;
  // A mesh without points has no meaningful bounds and would distort the box, so it is left out.
  for (const auto& object : drawn)
    if (object->GetDisplayMesh()->GetNumberOfPoints() > 0) box.AddBounds(object->GetDisplayMesh()->GetBounds());
  if (!box.IsValid()) return false;

  xSnapshotRenderer renderer(width, height, background);
  for (const auto& object : drawn) {
    object->BindRenderer(renderer.GetRenderer());
    object->GetActor()->GetProperty()->SetColor(1.0, 1.0, 1.0);
    renderer.AddProp(object->GetActor());
  }
  // The callback holds the box by reference: the box is declared before the renderer and so
  // outlives it.
  renderer.SetBoundsProvider([&box](double bounds[6]) { box.GetBounds(bounds); });
  renderer.Render(image, kTopView, zoom);
  return !image.isNull();
}
