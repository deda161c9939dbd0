#pragma once
// Simple shapes for handles, markers, pins, pillars, spacers, notches and widgets.  Every
// function replaces the mesh's points (float) and its polygons or lines.  Sizes are model units
// (millimetres); circles are divided into equal steps starting on +x, counter-clockwise about +z.
// Counts below what a shape needs (fewer than three steps, no points) leave the mesh as it was.

class vtkPolyData;

// Fan disk in the plane z = centre z, facing -z: the centre, then segments rim points.
void MakeDiskMesh(vtkPolyData* mesh, const float centre[3], float radius, int segments);
void MakeEllipseDiskMesh(vtkPolyData* mesh, const float centre[3], float radiusX, float radiusY,
                         int segments);
// count points on the circle and one line cell over them, closed by repeating point 0.
void MakeCirclePolyline(vtkPolyData* mesh, const float centre[3], float radius, int count);
// Capped cone along +z, base at centre z - height/2, apex at centre z + height/2.
void MakeConeMesh(vtkPolyData* mesh, const float centre[3], float radius, float height,
                  int resolution);
// bounds: x min, x max, y min, y max, z min, z max.  Each face keeps its own corner points.
void MakeBoxMesh(vtkPolyData* mesh, const double bounds[6]);
// Closed cylinder along z centred on centre, triangles facing outward; rings > 0 adds that many
// evenly spaced vertex rings on the side.
void MakeCylinderMesh(vtkPolyData* mesh, const float centre[3], float radius, float height,
                      int resolution, int rings);
// rounding 0: a plain cylinder; 1: a sphere of the radius; between: both rims rounded with
// radius rounding x radius, each arc of arcPoints points (at least 2).
void MakeRoundedCylinderMesh(vtkPolyData* mesh, const float centre[3], float radius,
                             float height, float rounding, int arcPoints, int resolution);
// Hollow cylinder along z, facing out of its wall: outer radius, wall thickness, height.
void MakeTubeRingMesh(vtkPolyData* mesh, const float centre[3], float outerRadius, float wall,
                      float height, int segments);
// Closed tube dashes of the given diameter on the circle of radius about the origin (z = 0),
// a multiple of 4 of them, each covering half of its step; dashFraction is a dash step's share
// of the circumference.
void MakeDashedRingMesh(vtkPolyData* mesh, float radius, float tubeDiameter, float dashFraction,
                        int resolution);
// Square patch of side size / 2 centred on centre, normal to normal, in resolution x resolution
// quads cut into triangles.
void MakePlaneMesh(vtkPolyData* mesh, const double centre[3], const double normal[3], float size,
                   int resolution);
void MakeSphereMesh(vtkPolyData* mesh, const float centre[3], float radius, int resolution);
// Closed torus about the z axis through the origin: ring radius and tube diameter.
void MakeTorusMesh(vtkPolyData* mesh, float ringRadius, float tubeDiameter, int resolution);

// The mesh's lines become one polyline over all its points in order, back to point 0 when
// closed; polygons stay.  A mesh with fewer than two points is not touched.
void SetLinesFromPoints(vtkPolyData* mesh, bool closed);
