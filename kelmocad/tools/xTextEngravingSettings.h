#pragma once
// xTextEngravingSettings: the text tool's letters and where they go.  LayOutText cuts the target
// (a mesh label or a volume label) with the horizontal plane of the view through the pointed
// point, resamples that contour every CurveStep millimetres and stands one extruded letter
// (vtkVectorText) per character on it, from the pointed point on, each turned onto the surface
// normal and along the contour; the placed letters other than spaces are appended into one mesh.
// Characters outside '!'..'~' are drawn as '?'; a space keeps a '?' wide gap.
//
// @warning GUI thread only (the letters are placed in a parallel loop, each task its own letter).

#include <vtkSmartPointer.h>

#include <QString>

#include <map>
#include <vector>

class vtkCamera;
class vtkPolyData;
class xVisualObject;

class xTextEngravingSettings {
 public:
  QString Text = QStringLiteral("PATIENT_123456789");
  float Height = 1.5f;
  float Depth = 0.75f;
  float Spacing = 1.0f;
  float CurveStep = 0.1f;
  // The object written on (not owned): a mesh label or a volume label.
  xVisualObject* Target = nullptr;

  // The contour of the target in the plane through the world point with the normal, in world
  // coordinates, reduced to the polyline passing nearest to the point; empty without target.
  void ContourAt(const double point[3], const double normal[3], vtkPolyData* out) const;
  // The letters at point p for the camera's view-up, into out (emptied first).  False, out
  // empty, when the contour has no points or there is no target.
  bool LayOutText(const double point[3], vtkCamera* camera, xVisualObject* target, vtkPolyData* out);
  // The placed letters of the last layout, spaces left out, in text order.
  const std::vector<vtkSmartPointer<vtkPolyData>>& GetLetters() const { return letters; }

 private:
  // The extruded, centred glyph of a character (built once per character).
  vtkPolyData* Glyph(char c);
  // The world normal of the target's surface at a world point.
  void NormalAt(const double point[3], double normal[3]) const;

  std::map<char, vtkSmartPointer<vtkPolyData>> glyphs;
  std::vector<vtkSmartPointer<vtkPolyData>> letters;
};
