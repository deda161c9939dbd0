#pragma once
// xBar<P>: the bar (xIBar) over supports of type P (pillars or parametric abutments), which a
// provider installed by the owning reconstruction returns.  The first set-up lays the control
// points through the supports' points (xBarSupport: a pillar's top, an abutment's mid height),
// plus one before the first and one after the last support (two supports at least), the support's radius and 2 mm out
// along the curve's end directions, with a default section at each; Axis is the mean support axis.
//
// P is read through xBarSupport<P>.

#include "xBarSupport.h"
#include "xIBar.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>

#include <functional>
#include <utility>
#include <vector>

template <class P>
class xBar : public xIBar {
 public:
  using PillarProvider = std::function<std::vector<P*>()>;

  void SetPillarProvider(PillarProvider provider) { pillars = std::move(provider); }
  std::vector<P*> GetPillars() const { return pillars ? pillars() : std::vector<P*>(); }

  void InitializeFromSupports() override {
    std::vector<P*> supports;
    for (P* pillar : GetPillars())
      if (pillar) supports.push_back(pillar);
    // A bar joins supports: over one alone there is none.
    if (supports.empty()) return;
    if (supports.size() < 2) {
      ControlPoints.clear();
      SetCrossSections({});
      MarkModified();
      return;
    }
    const int n = static_cast<int>(supports.size());
    std::vector<Point> tops;
    double axis[3] = {0, 0, 0};
    vtkNew<vtkPoints> through;
    for (P* pillar : supports) {
      double top[3], a[3];
      xBarSupport<P>::Point(*pillar, top);
      xBarSupport<P>::Axis(*pillar, a);
      tops.push_back({{float(top[0]), float(top[1]), float(top[2])}});
      through->InsertNextPoint(top);
      vtkMath::Add(axis, a, axis);
    }
    if (vtkMath::Normalize(axis) > 0) Axis = {{float(axis[0]), float(axis[1]), float(axis[2])}};
    NumOfInitControlPts = n + 2;
    // The end directions of the curve through the tops.
    double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 0};
    {
      vtkNew<vtkParametricSpline> spline;
      spline->SetPoints(through);
      spline->ClosedOff();
      spline->ParameterizeByLengthOff();
      const auto at = [&spline](double u, double out[3]) {
        double t[3] = {u, 0, 0}, d[9];
        spline->Evaluate(t, out, d);
      };
      double s0[3], s05[3], s1[3], s95[3];
      at(0.0, s0), at(double(0.05f), s05), at(1.0, s1), at(double(0.95f), s95);
      vtkMath::Subtract(s0, s05, d0);
      vtkMath::Subtract(s1, s95, d1);
    }
    // Supports on one spot: no end direction, no extension.
    if (vtkMath::Normalize(d0) == 0.0 || vtkMath::Normalize(d1) == 0.0) d0[0] = d0[1] = d0[2] = d1[0] = d1[1] = d1[2] = 0;
    const double e0 = xBarSupport<P>::Radius(*supports.front()) + kEndExtension;
    const double e1 = xBarSupport<P>::Radius(*supports.back()) + kEndExtension;
    const Point& first = tops.front();
    const Point& last = tops.back();
    ControlPoints.clear();
    ControlPoints.push_back({{float(first[0] + e0 * d0[0]), float(first[1] + e0 * d0[1]), float(first[2] + e0 * d0[2])}});
    ControlPoints.insert(ControlPoints.end(), tops.begin(), tops.end());
    ControlPoints.push_back({{float(last[0] + e1 * d1[0]), float(last[1] + e1 * d1[1]), float(last[2] + e1 * d1[2])}});
    xParametricCrossSection section;
    section.SetMaxilla(Maxilla);
    section.Update();
    SetCrossSectionForAll(section);
  }
  // The name earlier callers use.
  void Initialise() { InitializeFromSupports(); }

 private:
  PillarProvider pillars;
};
