#pragma once
// TGuideVTK: the guide part of an implant (the solid a surgical guide grows around the implant's
// sleeve: head shaft, seat and support) or, in its sleeve-shape form, the detailed sleeve (a head
// ring minus the bore over a flattened tube).
//
// Built from the parametric sources along the source frame's y axis and turned by -90 degrees
// about x at the end, so a source point (x, y, z) becomes (x, z, -y): the object's axis is its z,
// and s = partLength / 2 + z is the distance from the implant's connection point along the
// implant axis once the implant places the part.  For the guide part (sleeveShape 0) with the
// clearance T = 2 x "Guides"/"Tolerance" (model units), L = P - O - S + Lp and M = P - L:
//  - the support spans s from O to O + S (a closed 128-sided cylinder of supportRadius);
//  - the head shaft from M - 0.02 to P - 0.02, a hexagon of circumradius headRadius + T/2
//    (corners on the object's x axis) or, for a negative or zero headRadius, a circle of
//    |headRadius| (zero: the sleeve radius) + T/2;
//  - the seat from 0.5 - 5 mm to M + 0.5, a disc of sleeveRadius + T/2 with the flat y = |cut| + T,
//    or (negative cut) the flats y = +-(|cut| + T/2); a zero cut gives no flat.
// Part modes: 0 all; 1 support; 2 head shaft and seat; 7 head shaft, 8 seat, both lengthening a
// part too short for its sleeve to O + S + 10 T.  A mode that builds neither head shaft nor
// support is reported ("Guide Tool Error on part <mode>") and leaves what was built.
//
// The sleeve shape (sleeveShape 1, the implant passes mode 2, the sleeve's outer radius as
// sleeveRadius and its inner radius as supportRadius) has no clearance: the body, a tube of
// those radii with the cut's flat(s), spans object z from 0.11 to S - Lp + 0.11, the head ring
// (the head prism minus a 64-sided bore, through the mesh boolean) from S - Lp - 0.02 to
// S - 0.02.  A failed boolean leaves the head out, logged and reported through CatchException.
//
// The plain constructor and SetPolyData keep the simple tube the implant still builds itself;
// GetSupport answers for both.
//
// @sa xImplantSource, xCutCylinderSource, RunCarveBoolean, TModelToolVTK

#include "TImplantVTK.h"

#include <vtkSmartPointer.h>

#include <vector>

class vtkAlgorithm;
class vtkAppendPolyData;
class vtkCylinderSource;
class vtkPolyDataNormals;
class vtkTransform;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;
class xCutCylinderSource;
class xImplantSource;
class xPolyData;

class TGuideVTK : public TImplantVTK {
  Q_OBJECT

 public:
  // kept for the implant's current part code: an empty part that the implant fills through
  // SetPolyData with a tube centred on the origin.
  explicit TGuideVTK(vtkRenderer* renderer);
  // The guide part or sleeve shape, lengths in model units; pinFlag is accepted and ignored.
  TGuideVTK(vtkRenderer* renderer, double sleeveRadius, double supportRadius, double partLength,
            double sleeveOffset, double sleeveLength, double headRadius, double lipHeight,
            double cutSize, int pinFlag, int partMode, int sleeveShape);
  ~TGuideVTK() override;

  // The part length after the minimum-length rule (0 for the plain constructor).
  double GetPartLength() const { return partLength; }
  double GetSupportLength() const { return supportLength; }
  double GetSupportRadius() const { return supportRadius; }
  double GetSeatRadius() const { return seatRadius; }

  // Recomputes the reference points below from the current placement.
  void UpdateReferencePoints();
  // World points after UpdateReferencePoints (false when that part was not built): the support's
  // centre, unit direction (the source frame's +y, against the implant axis) and the end point
  // centre - direction x length / 2; the seat's centre, unit direction and end point
  // centre + direction x seat height / 2 (the seat's centre and direction also in object space).
  bool GetSupportPoints(double centre[3], double direction[3], double endPoint[3]) const;
  bool GetSeatPoints(double centre[3], double direction[3], double endPoint[3]) const;
  bool GetSeatObjectPoints(double centre[3], double direction[3]) const;

  // The support in world coordinates: its outer end (the cylinder's centre less half its height
  // along the axis), its unit axis (object z turned by the placement), its height and radius
  // (model units; the radius the larger half extent across the axis).  A built part answers for
  // its support; the plain tube for its whole mesh.  False for no support or a placement that
  // collapses the axis.
  bool GetSupport(double end[3], double axis[3], double& height, double& radius);

  // The outer end point in the space of the shell the support was last written into.
  void SetShellEndPoint(const double point[3]);
  // False until a shell end point was set.
  bool GetShellEndPoint(double point[3]) const;

 private:
  void ClearPipeline();
  void BuildGuidePart(double R, double Rs, double P, double O, double S, double H, double Lp,
                      double C, int mode);
  void BuildSleeveShape(double R, double Rs, double P, double O, double S, double H, double Lp,
                        double C, int mode);
  // The append filter's inputs in order, through the final turn into the mapper.
  void Finish(const std::vector<vtkAlgorithm*>& parts);

  vtkSmartPointer<xCutCylinderSource> headShaftSource;
  vtkSmartPointer<xCutCylinderSource> seatSource;
  vtkSmartPointer<xImplantSource> supportSource;
  vtkSmartPointer<vtkTransformPolyDataFilter> supportFilter;
  vtkSmartPointer<vtkTransform> supportTransform;
  vtkSmartPointer<vtkCylinderSource> boreSource;
  vtkSmartPointer<vtkTriangleFilter> headTriangles, boreTriangles;
  vtkSmartPointer<vtkPolyDataNormals> headNormals, boreNormals;
  vtkSmartPointer<xPolyData> booleanResult;
  vtkSmartPointer<vtkTriangleFilter> booleanTriangles;
  vtkSmartPointer<vtkAppendPolyData> append;
  vtkSmartPointer<vtkTransformPolyDataFilter> finalFilter;
  vtkSmartPointer<vtkTransform> finalTransform;

  double partLength = 0;
  double supportLength = 0;
  double supportRadius = 0;
  double seatRadius = 0;
  bool hasSupportPoints = false;
  bool hasSeatPoints = false;
  double supportCentre[3] = {0, 0, 0}, supportDirection[3] = {0, 0, 0}, supportEnd[3] = {0, 0, 0};
  double seatCentre[3] = {0, 0, 0}, seatDirection[3] = {0, 0, 0}, seatEnd[3] = {0, 0, 0};
  double seatCentreObject[3] = {0, 0, 0}, seatDirectionObject[3] = {0, 0, 0};

  double shellEndPoint[3] = {0, 0, 0};
  bool hasShellEndPoint = false;
};
