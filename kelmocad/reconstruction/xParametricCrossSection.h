#pragma once
// xParametricCrossSection: the closed outline a bar carries across itself.  One of three built-in
// shapes sized by two diameters (0 Square, a superellipse of exponent 4; 1 Circle; 2 Ellipse),
// sampled at 100 points, or 3 Custom: the chain of 2D polylines and arcs drawn on the edit grid,
// turned into the bar's plane by the jaw (upper (x, y) -> (y, -x), lower (x, y) -> (y, x)), so
// the drawing's vertical becomes the bar's insertion axis.  Either way the outline is kept counter-
// clockwise about +z, starting at the point nearest the +x direction, first point not repeated.
// In the bar's frame x runs along the bar's axis and y across the bar.
//
// Record "ParametricCrossSection" (the document's root with "Timestamp" when written without a
// parent): one-value arrays "Shape", "MinorDiameter", "MajorDiameter", "GridSpacing", "GridSize",
// "Maxilla", then "Objects" with a "PolyLine2DLabel" or "Arc2DLabel" per drawn piece when there
// are any.  A value whose decoded length is not its field's width fails the read.
//
// @warning Update and the object list on the GUI thread; EvaluateOutline and SampleOutline may be
// called from many threads at once while the outline does not change.

#include "xCrossSection.h"

#include <vtkSmartPointer.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class vtkPoints;
class xVisual2DObject;

class xParametricCrossSection : public xCrossSection {
 public:
  enum Shape : std::int32_t { Square = 0, Circle = 1, Ellipse = 2, Custom = 3 };
  static constexpr int kSampleCount = 100;
  using ChangeCallback = std::function<void()>;
  using ObjectList = std::vector<std::unique_ptr<xVisual2DObject>>;

  // A 5 x 3 Square.
  xParametricCrossSection();
  // A Custom section that takes the objects over (the list is emptied).
  explicit xParametricCrossSection(ObjectList& objects);
  // Copies the values and the polylines and arcs, not the change callback.
  xParametricCrossSection(const xParametricCrossSection& other);
  xParametricCrossSection& operator=(const xParametricCrossSection& other);
  ~xParametricCrossSection() override;

  // A Circle of that diameter.
  static xParametricCrossSection MakeCircle(float diameter);
  // The profile earlier bars stored ("CrossSection": width across the arch, height along the
  // axis, corner radius), as a Custom section of one closed polyline with six segments a corner.
  static xParametricCrossSection FromRoundedRectangle(float width, float height, float cornerRadius, bool maxilla);

  void Update();
  // The outline point at u in [0, 1] on the closed spline through the outline points, by length;
  // the origin for an empty outline.
  void EvaluateOutline(double u, float point[3]) const override;
  // n points at u = u0 + k / n, k = 0 … n-1 (past 1 taken round), on one spline (the same points
  // EvaluateOutline gives), u0 where the outline crosses the +x ray farthest out (0 for the
  // built-in shapes, whose point 0 lies there; 0 when the outline does not cross it), so that
  // every section's k-th sample lies at the same place round the bar.
  std::vector<std::array<float, 3>> SampleOutline(int n) const;
  vtkPoints* GetOutlinePoints() const { return outline; }
  // How far the outline reaches along the bar's axis above its path: the largest x (0 when empty).
  float GetTopAlongAxis() const;

  void SetShape(std::int32_t code);
  // Stores the jaw without rebuilding the outline.
  void SetMaxilla(bool maxilla) { Maxilla = maxilla; }
  // Diameters below 0.1 mm (or not finite) are raised to 0.1 mm; the caller calls Update.
  void SetMinorDiameter(float diameter);
  void SetMajorDiameter(float diameter);
  void SetSplineType(int kind) { splineType = kind; }
  std::int32_t GetShape() const { return ShapeCode; }
  float GetMinorDiameter() const { return MinorDiameter; }
  float GetMajorDiameter() const { return MajorDiameter; }
  float GetGridSpacing() const { return GridSpacing; }
  std::int32_t GetGridSize() const { return GridSize; }
  bool GetMaxilla() const { return Maxilla; }
  int GetSplineType() const { return splineType; }

  void SetChangeCallback(ChangeCallback callback) { changed = std::move(callback); }
  const ObjectList& GetObjects() const { return objects; }
  void AddObject(std::unique_ptr<xVisual2DObject> object);
  void ClearObjects();
  void RemoveLastObject();
  bool IsClosed() const;
  // Whether the object being drawn ends where the contour began.
  bool ClosesContour(const xVisual2DObject& object) const;
  // Same values and the same outline points (the objects are compared through the outline).
  bool IsEquivalentTo(const xParametricCrossSection& other) const;

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;
  void AfterRead(xLoadProject* project) override;
  bool RenderThumbnail(QImage& image, int width, int height, const QColor& background, double zoom) const override;

 private:
  void Notify() const;

  ChangeCallback changed;
  int splineType = 0;
  vtkSmartPointer<vtkPoints> outline;
  std::int32_t ShapeCode = Square;
  float MinorDiameter = 3.0f;
  float MajorDiameter = 5.0f;
  float GridSpacing = 0.5f;
  bool Maxilla = false;
  std::int32_t GridSize = 30;
  ObjectList objects;
};
