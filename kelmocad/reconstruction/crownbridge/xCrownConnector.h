#pragma once
// xCrownConnector: the connector between two neighbouring crowns of a bridge: the crowns' object
// ids (-1 for none), whether it joins them into one unit, the bridge's insertion direction
// (InsDir, the left crown's undercut direction) with a perpendicular of it (InsDirPer), and its
// three connection points (on the left crown, the middle, on the right crown) with the
// direction across the gap (CenterNormal).  Build shapes it (see there); the unit bridge joins
// its reduced connection surface to the crowns opened along its contours.
//
// It owns the shapes that hang off it: the frame (normals and tangents at its three points), the
// two crown contours and the middle contour, the full and reduced connection meshes and the
// movable middle plane, a hidden overlay disk "Plane" (id -1, never a document object) whose
// transform carries it into the middle cross-section.
//
// Element "CrownConnector", children in this order: the nine vectors "InsDir", "InsDirPer",
// "RightNormal", "LeftNormal", "CenterNormal", "CenterInitialNormal", "RightTangent",
// "LeftTangent", "CenterTangent" (3 float32), "MajorAxis", "MinorAxis" (float32), the offsets
// in the data file of "ConnectionPoints" (a points record) and of the meshes "ConnectionMesh",
// "ReducedConnectionMesh", "LeftContour", "RightContour", "MiddleContour" (int64),
// "LeftCrownId", "RightCrownId" (int32), "Enabled" (byte) and "MiddlePlaneLabelTransform".
// Older records' "LeftId", "RightId" and inline "ConnectionPoints" (9 float32) are still read.
// Without a data file (no project) the points and meshes are not written.
//
// @warning GUI thread only (the crowns are looked up in the document).

#include "xProjectElements.h"
#include "xSerialize.h"

#include <QString>

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <vector>

class vtkPolyData;
class xMeshLabel;

class xCrownConnector : public xSerialize {
 public:
  xCrownConnector();
  xCrownConnector(int leftId, int rightId);
  // Between the two crowns (either may be null: id -1); InsDir from the left crown.
  xCrownConnector(const xMeshLabel* left, const xMeshLabel* right);
  ~xCrownConnector() override;

  // Points of each contour loop and columns of the connection meshes.
  static constexpr int ContourResolution = 256;
  // Samples along each connection spline (rows of the grid).
  static constexpr int SplineSamples = 25;
  // Extra geodesic distance of the crown contours, and the fraction of the way towards the
  // middle contour that sets the end tangents.
  static constexpr float ContourOffset = 0.25f;
  static constexpr int CenterCurveSamples = 101;
  static constexpr float PlaneRadius = 2.0f;

  std::int32_t LeftId = -1;
  std::int32_t RightId = -1;
  Vec3f InsDir{{0, 0, 1}};
  Vec3f InsDirPer{{1, 0, 0}};
  Vec3f CenterNormal{{0, 0, 0}};
  // Where the connection surface leaves the left and right crowns; (0, 0, 0) until shaped.
  Vec3f LeftNormal{{0, 0, 0}};
  Vec3f RightNormal{{0, 0, 0}};
  // Stored and read back; nothing here changes it.
  Vec3f CenterInitialNormal{{0, 0, 0}};
  // Reference directions in the left, right and middle contours' planes.
  Vec3f LeftTangent{{0, 0, 0}};
  Vec3f RightTangent{{0, 0, 0}};
  Vec3f CenterTangent{{0, 0, 0}};
  float MajorAxis = 1.2f;
  float MinorAxis = 1.2f;
  // Empty until placed; then P0 on the left crown, P1 the midpoint, P2 on the right crown.
  std::vector<Vec3f> ConnectionPoints;
  // The full connection surface and the same with a quarter of its columns.
  vtkSmartPointer<vtkPolyData> ConnectionMesh;
  vtkSmartPointer<vtkPolyData> ReducedConnectionMesh;
  // Closed loops of ContourResolution points (points only, world coordinates).
  vtkSmartPointer<vtkPolyData> LeftContour;
  vtkSmartPointer<vtkPolyData> RightContour;
  vtkSmartPointer<vtkPolyData> MiddleContour;

  // The movable middle plane (see above); never null.
  const std::shared_ptr<xMeshLabel>& GetMiddlePlane() const { return MiddlePlaneLabel; }

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool on) { enabled = on; }

  // The crowns in the document; null when the id resolves to no mesh object.
  xMeshLabel* GetLeftCrown() const;
  xMeshLabel* GetRightCrown() const;
  // "<left crown name>-<right crown name>" (an empty part for a missing crown).
  QString GetName() const;

  // Takes curve points 2i + 1 and 2i + 2 (the right side of the left crown, the left side of the
  // right crown) onto the closest surface points of the two crowns, the midpoint between, and
  // CenterNormal (see CenterNormalOf).  A missing crown keeps its point as
  // given; lists too short for index i change nothing.
  void InitializeConnectionPoints(int i, const std::vector<Vec3f>& surfacePoints, const std::vector<Vec3f>& curvePoints);

  // The normal of the middle cross-section between p0 and p2: the chord direction, or, once the
  // two end normals are set and not parallel, the normal of the plane through the midpoint and
  // the line where the planes through p0 (normal left) and p2 (normal right) meet.  Zero for
  // p0 = p2.
  static Vec3f CenterNormalOf(const Vec3f& p0, const Vec3f& p2, const Vec3f& left, const Vec3f& right);

  // --- shape (world coordinates) -------------------------------------------------------------
  // Stores the semi-axes and rebuilds the frame, the contours (the crowns' geodesic circles of
  // radius max(a, b) + 0.3 + ContourOffset around P0 and P2, protected points kept out), the
  // elliptical middle contour, the middle plane and, last, the connection surface.  False, and
  // nothing built, without a document, without both crowns, without the three connection points,
  // when P0 = P2 or when a contour cannot be found.
  bool Build(float a, float b);
  // Rebuilds the connection surfaces from the stored contours and the middle plane as it stands
  // now (a plane the user moved steers the surface); false, nothing changed, without a
  // document, a crown or whole contours.
  bool BuildConnection();

  // The closed loop of ContourResolution points, the boundary of the points closer than `dist`
  // (geodesically) to the crown's mesh point nearest to p, oriented by OrientPointLoop.
  static bool ComputeGeodesicContour(xMeshLabel* crown, const Vec3f& p, float dist, const Vec3f& normal,
                                     const Vec3f& reference, std::vector<Vec3f>& out);
  // count points (a cos, b sin) turned by the smallest rotation from `from` onto `to`, centred
  // on `centre` and oriented by OrientPointLoop with normal and reference.
  static void BuildEllipseContour(float a, float b, int count, const Vec3f& from, const Vec3f& to, const Vec3f& centre,
                                  const Vec3f& normal, const Vec3f& reference, std::vector<Vec3f>& out);
  // Starts the loop at the point whose direction from the centroid, in the plane normal to
  // `normal`, is nearest to the reference, running counterclockwise about the normal.
  static void OrientPointLoop(std::vector<Vec3f>& loop, const Vec3f& normal, const Vec3f& reference);
  // SplineSamples rows by L.size() columns, row j at grid[j * columns + column]: per column a
  // Hermite spline through L, M, R whose end tangents point at the control points QL and past QR.
  static void BuildSplineGrid(const std::vector<Vec3f>& L, const std::vector<Vec3f>& M, const std::vector<Vec3f>& R,
                              const std::vector<Vec3f>& QL, const std::vector<Vec3f>& QR, const std::vector<float>& s,
                              const Vec3f& middleDirection, std::vector<Vec3f>& grid);
  // The tube over rows 1 .. h - 2 of the grid, closed around, open at both ends; its points go
  // column by column (column i, tube row k at i * (h - 2) + k), so point 0 lies on the left end.
  static void BuildTubeMesh(const std::vector<Vec3f>& grid, int c, int h, vtkPolyData* out);
  // The same on every int(1 / (1 - factor))-th column.
  static void BuildReducedTubeMesh(const std::vector<Vec3f>& grid, int c, int h, float factor, vtkPolyData* out);

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  void MakeShapes();

  std::shared_ptr<xMeshLabel> MiddlePlaneLabel;
  bool enabled = true;
};
