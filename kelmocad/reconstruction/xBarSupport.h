#pragma once
// xBarSupport<P>: how a bar reads one support of type P for its first set-up: the point the bar
// runs through, the support's axis and its radius (the extra end points lie the radius plus the
// end extension beyond the first and last support).  Pillars give their top centre, their axis
// and their outer radius; parametric abutments the point of their axis at mid height, their
// insertion direction and the radius of their bottom ring.

class xAbutmentParametric;

template <class P>
struct xBarSupport {
  static void Point(const P& support, double out[3]) { support.GetTopCentre(out); }
  static void Axis(const P& support, double out[3]) { support.GetAxis(out); }
  static double Radius(const P& support) { return support.GetParams().PillarOuterRadii; }
};

template <>
struct xBarSupport<xAbutmentParametric> {
  static void Point(const xAbutmentParametric& support, double out[3]);
  static void Axis(const xAbutmentParametric& support, double out[3]);
  static double Radius(const xAbutmentParametric& support);
};
