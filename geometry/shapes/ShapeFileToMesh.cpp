/*
 * Reads a CAD shape, sews it, and turns either its faces into triangles or its edges into
 * polylines. Tolerances scale with the bounding box diagonal, so small and large parts are sampled
 * alike. Points and cells are gathered in local objects, and the target is written only once the
 * outcome is known. An exception or an unusable shape leaves no cells, which is the one test for
 * failure at the end.
 */
#include "ShapeFileToMesh.h"

#include "ReadShapeFile.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <exception>

namespace {

double Diagonal(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  // Get throws on a void box; the 0 returned here makes ShapeFileToMesh treat the shape as having
  // nothing to mesh.
  if (box.IsVoid()) return 0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
}

void AddFaces(const TopoDS_Shape& shape, vtkPoints* points, vtkCellArray* polys) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) continue;
    // Nodes are stored in the face's local frame, so a face placed by a location must have it
    // applied to land where the shape is.
    const gp_Trsf placement = location.Transformation();
    // Node numbers start at 1 in every face. With 4 points already present, node 1 of the next
    // face gets id 4 + 1 - 1 = 4. Faces do not share points, so a common corner appears once per
    // face.
    const vtkIdType first = points->GetNumberOfPoints();
    for (int i = 1; i <= triangulation->NbNodes(); ++i) {
      const gp_Pnt p = triangulation->Node(i).Transformed(placement);
      points->InsertNextPoint(p.X(), p.Y(), p.Z());
    }
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      // The stored triangles follow the underlying surface; a reversed face needs the opposite
      // winding to keep its normals pointing out of the solid.
      if (reversed) std::swap(b, c);
      const vtkIdType ids[3] = {first + a - 1, first + b - 1, first + c - 1};
      polys->InsertNextCell(3, ids);
    }
  }
}

void AddEdges(const TopoDS_Shape& shape, double deflection, vtkPoints* points, vtkCellArray* lines) {
  TopTools_IndexedMapOfShape edges;
  // The map holds an edge shared by two faces once, whereas an explorer would meet it once per
  // face and duplicate the line.
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  for (int e = 1; e <= edges.Extent(); ++e) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
    // A degenerated edge, such as the pole of a sphere, has no 3D curve to sample.
    if (BRep_Tool::Degenerated(edge)) continue;
    BRepAdaptor_Curve curve(edge);
    GCPnts_TangentialDeflection samples(curve, 0.5, deflection);
    if (samples.NbPoints() < 2) continue;
    // This announces the cell's size, so exactly that many InsertCellPoint calls must follow.
    lines->InsertNextCell(samples.NbPoints());
    for (int i = 1; i <= samples.NbPoints(); ++i) {
      const gp_Pnt p = samples.Value(i);
      lines->InsertCellPoint(points->InsertNextPoint(p.X(), p.Y(), p.Z()));
    }
  }
}

}  // namespace

bool ShapeFileToMesh(const std::string& path, vtkPolyData* target, bool lines) {
  if (!target) return false;
  vtkNew<vtkPolyData> built;
  vtkNew<vtkPoints> points;
  // vtkPoints stores floats by default, which would round the CAD coordinates.
  points->SetDataTypeToDouble();
  vtkNew<vtkCellArray> cells;
  try {
    TopoDS_Shape shape = ReadShapeFile(path);
    const double diagonal = shape.IsNull() ? 0 : Diagonal(shape);
    // A unit cube's diagonal is about 1.73, giving a sewing tolerance near 1.7e-6 and a deflection
    // near 1.7e-3. A zero, infinite or NaN diagonal gives no usable tolerance and skips the work.
    if (diagonal > 0 && std::isfinite(diagonal)) {
      // IGES (and some STEP) writers give each face its own edges: sewn, the faces share their
      // boundaries, so a cube has 12 edges and a closed surface.
      BRepBuilderAPI_Sewing sewing(diagonal * 1e-6);
      sewing.Add(shape);
      sewing.Perform();
      if (!sewing.SewedShape().IsNull()) shape = sewing.SewedShape();
      const double deflection = diagonal * 1e-3;
      if (lines) {
        AddEdges(shape, deflection, points, cells);
      } else {
        // The mesher stores its triangles in the shape's own faces, so AddFaces reads them from
        // shape and not from mesher.
        BRepMesh_IncrementalMesh mesher(shape, deflection, false, 0.5, false);
        AddFaces(shape, points, cells);
      }
    }
  } catch (const Standard_Failure&) {
    // Dropping the cells gathered so far keeps a half-read shape from being returned as a success.
    cells->Reset();
  } catch (const std::exception&) {
    cells->Reset();
  }
  if (cells->GetNumberOfCells() == 0) {
    ClearMesh(target);
    return false;
  }
  built->SetPoints(points);
  if (lines) {
    built->SetLines(cells);
  } else {
    built->SetPolys(cells);
  }
  CopyMesh(built, target, lines, false);
  return true;
}
