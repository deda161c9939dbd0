/*
 * Rebuilds a triangle file as solid geometry: each usable triangle becomes a wire and then a
 * planar face, the sewing tool joins the faces, and the shells found in its result are put into
 * one solid. Each stage is checked before the next starts, and a failed stage logs its reason and
 * returns a null shape. A single bad triangle is skipped without a log line.
 */
#include "ReadStlAsSolid.h"

#include "xGeometryLog.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <QFile>
#include <QString>

#include <string>

namespace {

// The comparison is exact, so corners that are merely close still go on to the polygon and face
// builders.
bool SameCorner(const gp_Pnt& a, const gp_Pnt& b) {
  return a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
}

void Log(const QString& path, const std::string& why) {
  WriteGeometryLog("ReadStlAsSolid: " + std::string(QFile::encodeName(path).constData()) + ": " + why);
}

}  // namespace

TopoDS_Shape ReadStlAsSolid(const QString& path) {
  // OpenCASCADE takes a narrow file name, so the path is converted to the local 8-bit encoding.
  const QByteArray name = QFile::encodeName(path);
  if (name.isEmpty() || !QFile::exists(path)) {
    Log(path, "no such file");
    return {};
  }
  try {
    const Handle(Poly_Triangulation) mesh = RWStl::ReadFile(name.constData());
    if (mesh.IsNull() || mesh->NbTriangles() == 0) {
      Log(path, "not readable as STL or without triangles");
      return {};
    }
    // The flags after the tolerance switch on sewing, the analysis of degenerate shapes and the
    // cutting of free edges, and leave non-manifold processing off.
    BRepBuilderAPI_Sewing sewing(1e-6, true, true, true, false);
    int faces = 0;
    // Poly_Triangulation numbers its triangles and nodes from 1.
    for (int i = 1; i <= mesh->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      mesh->Triangle(i).Get(a, b, c);
      const gp_Pnt p1 = mesh->Node(a), p2 = mesh->Node(b), p3 = mesh->Node(c);
      if (SameCorner(p1, p2) || SameCorner(p1, p3)) continue;
      // The last argument closes the polygon from the third corner back to the first. Equal second
      // and third corners are not tested above; the IsDone checks deal with them.
      BRepBuilderAPI_MakePolygon polygon(BRepBuilderAPI_MakeVertex(p1).Vertex(), BRepBuilderAPI_MakeVertex(p2).Vertex(),
                                         BRepBuilderAPI_MakeVertex(p3).Vertex(), true);
      if (!polygon.IsDone()) continue;
      const TopoDS_Wire wire = polygon.Wire();
      if (wire.IsNull()) continue;
      BRepBuilderAPI_MakeFace face(wire, true);
      if (!face.IsDone() || face.Face().IsNull()) continue;
      sewing.Add(face.Face());
      ++faces;
    }
    if (faces == 0) {
      Log(path, "no triangle with three distinct corners");
      return {};
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    TopTools_IndexedMapOfShape shells;
    // The map finds shells at any depth, so it does not matter whether the sewing returned one
    // shell or a compound of several. Two separate cubes give two shells, and both go into the
    // same solid.
    TopExp::MapShapes(sewn, TopAbs_SHELL, shells);
    if (shells.Extent() == 0) {
      Log(path, "the triangles sew into no shell");
      return {};
    }
    BRepBuilderAPI_MakeSolid solid;
    for (int i = 1; i <= shells.Extent(); ++i) solid.Add(TopoDS::Shell(shells(i)));
    if (!solid.IsDone()) {
      Log(path, "no solid from the sewn shells");
      return {};
    }
    return solid.Shape();
  } catch (const Standard_Failure& failure) {
    Log(path, std::string("OpenCASCADE failed: ") + (failure.GetMessageString() ? failure.GetMessageString() : ""));
  }
  return {};
}
