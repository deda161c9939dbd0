#pragma once
// xMarginLineBorder: the border band of a prosthetic part along its margin, a narrow strip that
// starts exactly on the margin loop and runs outward in a horizontal step, an angled step and
// (when its offset is not 0) a vertical step.  Either it follows the tooth surface around the
// loop (tangential) or it is built from the insertion direction: the loop offset sideways in the
// plane normal to it.  In tangential mode the surface frames are taken over a couple of ring
// spacings along the loop and the rings are averaged along it, so that a loop zigzagging at the
// scale of the mesh it was cut from still gives a band that does not fold.  Bottoms keep one per tooth, set the four dimensions from their own
// parameters and rebuild the band whenever the margin or the parameters change; the record is
// persistent (element "MarginLineBorder") so that a reopened project rebuilds the same band.
//
// The band's points are, in order: the M loop points, then n points for each outer ring, where
// n is the loop's open length over the ring spacing (0.15), halves away from zero, at most M.
// Its triangles are flipped at the end, so that the band faces the way the bottoms expect.  Built
// from the direction, the first row also holds triangles of three margin points that close the
// margin's slits (xMarginBandFirstRow.h), so that it folds neither over itself nor through the
// tight band that shares the margin.
//
// Threads: Build and WriteBoundaries only read the record (they build the three bands at once on
// worker threads), so one record may be built by one thread at a time.

#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <cstdint>

class vtkLinearTransform;
class vtkPoints;
class vtkPolyData;

class xMarginLineBorder : public xSerialize {
 public:
  // Empty loop, both flags off, the default dimensions: the record a project is read into.
  xMarginLineBorder();
  // The loop's points copied.
  xMarginLineBorder(vtkPoints* boundary, bool maxilla, bool tangential);
  // The loop of a cut margin patch: its rims joined into loops, of which the one holding the
  // lowest point (the highest for an upper tooth's patch) is taken; loops shorter than a quarter
  // of the longest (pinholes the cut left) are no rims.  A copy of the patch is kept
  // as the surface the tangential band follows.
  xMarginLineBorder(vtkPolyData* patch, bool maxilla, bool tangential);
  // A copy with its own loop.
  xMarginLineBorder(const xMarginLineBorder& other);
  xMarginLineBorder& operator=(const xMarginLineBorder&) = delete;
  ~xMarginLineBorder() override;

  // The loop and the insertion direction moved by transform (a bottom's frame to the world).
  void TransformBy(vtkLinearTransform* transform);

  // Radians; callers that hold degrees multiply by pi / 180.
  void SetAngle(float radians) { angle = radians; }
  void SetAngledLength(float length) { angledLength = length; }
  void SetHorizontalOffset(float offset) { horizontalOffset = offset; }
  void SetVerticalOffset(float offset) { verticalOffset = offset; }
  float GetAngle() const { return angle; }
  float GetAngledLength() const { return angledLength; }
  float GetHorizontalOffset() const { return horizontalOffset; }
  float GetVerticalOffset() const { return verticalOffset; }
  float GetRingSpacing() const { return ringSpacing; }
  int GetOffsetResolution() const { return offsetResolution; }
  bool IsMaxilla() const { return maxilla != 0; }
  bool IsTangential() const { return tangential != 0; }
  const float* GetInsertDir() const { return insertDir; }
  vtkPoints* GetBoundaryPoints() const { return boundaryPoints; }

  // The band into mesh (its point and cell data cleared).  A direction, when given, replaces the
  // stored insertion direction first.  Tangential mode follows surface (the mesh the loop lies
  // on; null: the patch the record was made on, and without one no band).  Returns n, the points of each outer ring; 0 and an empty
  // mesh for a loop under three points, a zero direction in insertion mode or an offset that
  // makes the loop vanish.
  int Build(vtkPolyData* mesh, const float* direction = nullptr, vtkPolyData* surface = nullptr);

  // The band built into a scratch mesh, written under parent as three Vec3 lists:
  // "InternalBorderBoundary" (the loop), "ExternalBorderBoundary" (the end of the horizontal
  // step) and "ExternalCrownBoundary" (the band's outer edge).
  void WriteBoundaries(QDomDocument& doc, QDomElement& parent, vtkPolyData* surface = nullptr) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  int BuildRings(vtkPolyData* surface, vtkPoints* rings[3]) const;
  bool TangentialRings(vtkPolyData* surface, int n, vtkPoints* rings[3]) const;
  bool DirectionRings(int n, vtkPoints* rings[3]) const;

  vtkSmartPointer<vtkPoints> boundaryPoints;
  vtkSmartPointer<vtkPolyData> patch;
  float insertDir[3] = {0.0f, 0.0f, 0.0f};
  std::uint8_t maxilla = 0;
  std::uint8_t tangential = 0;
  float horizontalOffset = 0.2f;
  float angle = 1.0471976f;
  float angledLength = 0.3f;
  float verticalOffset = 0.1f;
  const float ringSpacing = 0.15f;
  std::int32_t offsetResolution = 500;
};
