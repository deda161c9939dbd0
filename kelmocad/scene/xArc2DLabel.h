#pragma once
// xArc2DLabel: a circular arc drawn as a 2D overlay line (see xVisual2DObject).  Its three
// control points are the start, the end and a point the arc passes through; the arc is sampled
// at 100 points from the start to the end.  With two points it draws the straight segment, with
// three collinear points 100 evenly spaced points from the first to the second.
//
// Saved as "Arc2DLabel" with the "PolyLine" record of its control points and the "Arc" record
// (attribute "Size" = "1", the offset of a lines record) of the sampled arc.

#include "xVisual2DObject.h"

class xArc2DLabel : public xVisual2DObject {
 public:
  static constexpr int kSamples = 100;

  xArc2DLabel();
  xArc2DLabel(const xArc2DLabel& other);

  // Reads "Arc" into the arc mesh besides what the base reads.
  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

  // Exactly three control points.
  bool IsComplete() const override;
  bool IsClosed() const override { return false; }
  // The arc's end: the second control point.
  void GetLastPoint(float point[3]) const override;
  vtkPoints* GetPoints() const override;
  void UpdateGeometry() override;
  // The arc mesh once it has lines, else the control mesh.
  vtkPolyData* GetDisplayMesh() const override;

  xPolyData* GetArcMesh() const { return arcMesh; }
  int GetSampleCount() const { return sampleCount; }

 private:
  vtkSmartPointer<xPolyData> arcMesh;
  int sampleCount = kSamples;
};
