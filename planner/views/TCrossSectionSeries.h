#pragma once
// TCrossSectionSeries: where the parallel cross sections of a 2D pane's series (the 1x3 to 5x1
// layouts of the slice bar) lie.  The series (called the strip below) holds a frame
// (origin, strip direction and the two in-plane axes of the sections), the number of sections,
// the spacing between them (millimetres) and, optionally, a panoramic curve that the sections
// follow.
//
// Section i lies (i - count / 2) spacings from the origin:
//   - straight: origin + (i - count / 2) * spacing * direction, with the strip's own axes;
//   - following a curve: the curve sample nearest to the sample of the origin plus
//     (i - count / 2) * spacing samples (clamped to the curve), with that sample's frame: the
//     tangent as the section normal, the curve normal as X axis, the negated binormal as Y axis.
// The spacing is kept in millimetres and turned into model units (and curve samples, which lie
// one model unit apart) with the factor the pane gives (SetModelUnitsPerMm, default 1).
//
// The strip keeps its own copy of the curve, so a curve deleted or edited after it was handed in
// leaves the strip's sections valid (they follow the copy until the next SetCurve).
//
// Not a QObject; GUI thread only.
//
// @sa TPresenterWindow2D, TCurveSource

#include <memory>

class TCurveSource;

// One section of the strip: the plane a cross-section view shows.
struct TStripSection {
  double origin[3] = {0, 0, 0};
  double normal[3] = {0, 0, 1};
  double yAxis[3] = {0, 1, 0};
  double xAxis[3] = {1, 0, 0};
};

class TCrossSectionSeries {
 public:
  TCrossSectionSeries();
  ~TCrossSectionSeries();
  TCrossSectionSeries(const TCrossSectionSeries&) = delete;
  TCrossSectionSeries& operator=(const TCrossSectionSeries&) = delete;

  // Only counts above 0 are taken.
  void SetCount(int value);
  int GetCount() const { return count; }
  int GetMiddleIndex() const { return count / 2; }
  int GetCentreIndex() const { return count / 2; }

  // A curve is copied and followed; null only stops following and keeps the last copy.
  void SetCurve(const TCurveSource* curve);
  // Stops following without forgetting the copy.
  void StopFollowing() { following = false; }
  // Forgets the curve altogether.
  void ForgetCurve();
  bool IsFollowingCurve() const { return following && HasCurve(); }
  bool HasCurve() const;
  const TCurveSource* GetCurve() const { return curve.get(); }

  // The straight strip's frame: origin, the sections' Y and X axes, the strip direction (the
  // sections' normal).  Null vectors keep their current value.
  void SetFrame(const double origin[3], const double yAxis[3], const double xAxis[3],
                const double direction[3]);
  void SetOrigin(const double origin[3]);
  void SetCentre(const double centre[3]) { SetOrigin(centre); }
  const double* GetOrigin() const { return origin; }
  const double* GetDirection() const { return direction; }

  // Spacing in millimetres; values that are not positive and finite are refused (false).  The
  // caller writes the setting (the strip knows no settings).
  bool SetSpacing(double mm);
  double GetSpacing() const { return spacing; }
  void SetModelUnitsPerMm(double factor);
  double GetModelUnitsPerMm() const { return unitsPerMm; }

  // Section i, its origin shifted by offset (may be null).  False when the strip follows a curve
  // that has no samples; a straight strip has a section for every i.
  bool GetSection(int i, const double offset[3], TStripSection& out) const;
  // The point of section i along the given direction (instead of the strip's) from the origin;
  // a following strip gives its curve sample.  False as GetSection.
  bool GetSectionPoint(int i, const double alongDirection[3], double out[3]) const;
  // The plane origin and the unit normal of section i (GetSection without offset); false as
  // GetSection, the output then untouched.
  bool GetPosition(int i, double out[3]) const;
  bool GetNormal(int i, double out[3]) const;
  // Section i as position, Y axis, X axis and normal (the step direction of a straight series,
  // the curve's tangent along a curve), the position shifted by offset (may be null).
  bool GetSectionFrame(int i, const double offset[3], double position[3], double yAxis[3], double xAxis[3],
                       double normal[3]) const;
  // The direction section i is spaced along: the straight series' direction, or the curve's
  // tangent at the section's sample.
  bool GetSectionDirection(int i, double out[3]) const { return GetNormal(i, out); }

 private:
  int CurveIndexOf(int i) const;

  int count = 1;
  double spacing = 30.0;
  double unitsPerMm = 1.0;
  double origin[3] = {0, 0, 0};
  double direction[3] = {0, 0, 1};
  double yAxis[3] = {0, 1, 0};
  double xAxis[3] = {1, 0, 0};
  std::unique_ptr<TCurveSource> curve;
  bool following = false;
};
