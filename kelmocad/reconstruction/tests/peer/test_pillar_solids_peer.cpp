// The pillar's solids, one row per kind (the wall, the blockout solid, the wall cut body, the
// outer cylinder and both channels, square and rounded, plain and offset): each is closed with
// nothing for admesh to mend, faces outward and does not cut itself (CGAL), and VTK's volume and
// bounds are those of its closed form.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <functional>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;

constexpr double kPi = M_PI;
constexpr double e = 0.001;  // the pillar's clearance

// Turned in 48 steps, a circle of radius r encloses this share of its area.
const double kSweepShare = std::sin(2 * kPi / 48) / (2 * kPi / 48);

// The ring the corner rounding of radius m takes off a wall whose outer radius is r: the area
// between the square corner and the quarter circle, turned about the axis through its centroid.
double CornerRing(double r, double m) {
  // The square of side m less its quarter circle: for m = 0.6 that is 0.2146 * 0.36, about 0.077.
  const double area = (1 - kPi / 4) * m * m;
  // Measured from the arc's centre at r - m: the square's moment m^3 / 2 less the quarter circle's
  // m^3 / 3 leaves m^3 / 6, and dividing by the area gives about 0.777 m.
  const double centroid = r - m + 2 * m / (3 * (4 - kPi));
  // Pappus's theorem: the area times the path its centroid travels in a full turn.
  return 2 * kPi * centroid * area;
}

// One case of the table: the settings, the call that builds the mesh and the values expected of
// it. The expectations are functions because they are worked out from the pillar's own parameters
// at run time.
struct Row {
  const char* what;
  // The roundness goes into the parameters, while offset and shift go to ApplyOffset.
  float roundness, offset, shift;
  bool inclined;
  std::function<void(const xPillar&, vtkPolyData*)> build;
  // The volume and the axial extent, from the pillar's values.
  std::function<double(const xPillarParameters&)> volume;
  // The expected lowest and highest z, and the largest x.
  std::function<double(const xPillarParameters&)> zMin, zMax, radius;
};

TEST(PillarSolidsPeer, EverySolidIsClosedOutwardAndSizedAsItsValues) {
  using P = xPillarParameters;
  const auto body = [](const xPillar& p, vtkPolyData* out) { p.GetBodyMesh(out); };
  const auto channel = [](const xPillar& p, vtkPolyData* out) { p.GetSlotMesh(out); };
  // An offset a thickens the wall on both faces, outwards by a and into the bore by a, and leaves
  // the height alone. The bore starts at the inner radius plus the clearance.
  const auto wall = [](const P& p, double a) {
    return kPi * (std::pow(p.PillarOuterRadii + a, 2) - std::pow(p.PillarInnerRadii - a + e, 2)) * p.PillarHeight;
  };
  // A full cylinder of radius R from SlotHeight below zero to SlotHeight above the pillar's top,
  // less the ring between the inner radius and R over the pillar's height, where the body narrows
  // to fill just the bore.
  const auto wallCut = [](const P& p) {
    const double R = p.PillarOuterRadii + e;
    return kPi * R * R * (p.PillarOffset + p.PillarHeight + 2 * p.SlotHeight) -
           kPi * (R * R - p.PillarInnerRadii * p.PillarInnerRadii) * p.PillarHeight;
  };
  // From the bottom up: a half ball of radius Rb, a cylinder, a cone frustum from Rb to Rp and a
  // second cylinder. The offset widens all of them but lengthens just the top cylinder; the bottom
  // end moves down by a through the half ball's radius.
  const auto inclined = [](const P& p, double a) {
    const double Rb = p.InclinedBottomRadii + a, Rp = p.InclinedTopRadii + a, Ht = p.InclinedTransitionHeight;
    return 2.0 / 3.0 * kPi * Rb * Rb * Rb + kPi * Rb * Rb * p.InclinedBottomHeight +
           kPi * Ht * (Rb * Rb + Rb * Rp + Rp * Rp) / 3 + kPi * Rp * Rp * (p.InclinedTopHeight + a);
  };
  const auto top = [](const P& p) { return double(p.PillarOffset + p.PillarHeight); };
  const auto outer = [](const P& p) { return double(p.PillarOuterRadii); };
  // Several entries capture the lambdas above by reference, so the table must not outlive this
  // test body. The rounded corner is subtracted from the wall and the blockout solid but added to
  // the wall cut body, which fills what the rounding leaves free.
  const Row rows[] = {
      {"wall, square top", 0.f, 0.f, 0.f, false, body, [&](const P& p) { return wall(p, 0); },
       [](const P& p) { return double(p.PillarOffset); }, top, outer},
      {"wall, rounded top", 0.6f, 0.f, 0.f, false, body,
       [&](const P& p) { return wall(p, 0) - CornerRing(p.PillarOuterRadii, 0.6); },
       [](const P& p) { return double(p.PillarOffset); }, top, outer},
      {"wall, rounding over the wall's thickness", 5.f, 0.f, 0.f, false, body,
       [&](const P& p) {
         // A rounding of 5 is expected to stop at the wall's real thickness, which is the outer
         // radius less the inner radius and the clearance.
         const double m = p.PillarOuterRadii - p.PillarInnerRadii - e;
         return wall(p, 0) - CornerRing(p.PillarOuterRadii, m);
       },
       [](const P& p) { return double(p.PillarOffset); }, top, outer},
      {"wall, offset 0.1 and lifted 0.5", 0.f, 0.1f, 0.5f, false, body, [&](const P& p) { return wall(p, 0.1); },
       [](const P& p) { return p.PillarOffset + 0.5; }, [&](const P& p) { return top(p) + 0.5; },
       [](const P& p) { return p.PillarOuterRadii + 0.1; }},
      {"blockout solid, square top", 0.f, 0.f, 0.f, false,
       [](const xPillar& p, vtkPolyData* out) { p.GetBlockoutSolid(out); },
       [](const P& p) { return kPi * p.PillarOuterRadii * p.PillarOuterRadii * (p.PillarHeight + 5.0); },
       [](const P& p) { return p.PillarOffset - 5.0; }, top, outer},
      {"blockout solid, rounded top", 0.6f, 0.f, 0.f, false,
       [](const xPillar& p, vtkPolyData* out) { p.GetBlockoutSolid(out); },
       [](const P& p) {
         // The solid reaches 5 below the pillar's offset and has no bore, but its outer radius is
         // the wall's, so the rounding takes off the same ring.
         return kPi * p.PillarOuterRadii * p.PillarOuterRadii * (p.PillarHeight + 5.0) -
                CornerRing(p.PillarOuterRadii, 0.6);
       },
       [](const P& p) { return p.PillarOffset - 5.0; }, top, outer},
      {"wall cut body, square top", 0.f, 0.f, 0.f, false,
       [](const xPillar& p, vtkPolyData* out) { p.GetWallCutBody(out); }, wallCut,
       [](const P& p) { return -double(p.SlotHeight); }, [&](const P& p) { return top(p) + p.SlotHeight; },
       [](const P& p) { return p.PillarOuterRadii + e; }},
      {"wall cut body, rounded top: the corner is the body's", 0.6f, 0.f, 0.f, false,
       [](const xPillar& p, vtkPolyData* out) { p.GetWallCutBody(out); },
       [&](const P& p) { return wallCut(p) + CornerRing(p.PillarOuterRadii + e, 0.6); },
       [](const P& p) { return -double(p.SlotHeight); }, [&](const P& p) { return top(p) + p.SlotHeight; },
       [](const P& p) { return p.PillarOuterRadii + e; }},
      {"outer cylinder", 0.6f, 0.f, 0.f, false, [](const xPillar& p, vtkPolyData* out) { p.GetOuterCylinder(out); },
       [](const P& p) { return kPi * p.PillarOuterRadii * p.PillarOuterRadii * (p.PillarHeight + 2 * e); },
       [](const P& p) { return p.PillarOffset - e; }, [&](const P& p) { return top(p) + e; }, outer},
      {"straight channel", 0.f, 0.f, 0.f, false, channel,
       [](const P& p) { return kPi * std::pow(p.SlotRadii + e, 2) * p.SlotHeight; }, [](const P&) { return -e; },
       [](const P& p) { return p.SlotHeight - e; }, [](const P& p) { return p.SlotRadii + e; }},
      {"straight channel, offset 0.1 and lifted 0.5", 0.f, 0.1f, 0.5f, false, channel,
       [](const P& p) { return kPi * std::pow(p.SlotRadii + 0.1 + e, 2) * (p.SlotHeight + 0.1); },
       [](const P&) { return 0.5 - e; }, [](const P& p) { return p.SlotHeight + 0.1 + 0.5 - e; },
       [](const P& p) { return p.SlotRadii + 0.1 + e; }},
      {"inclined channel", 0.f, 0.f, 0.f, true, channel, [&](const P& p) { return inclined(p, 0); },
       [](const P& p) { return -double(p.InclinedBottomRadii); },
       [](const P& p) { return double(p.InclinedBottomHeight + p.InclinedTransitionHeight + p.InclinedTopHeight); },
       [](const P& p) { return double(std::max(p.InclinedBottomRadii, p.InclinedTopRadii)); }},
      {"inclined channel, offset 0.1 and lifted 0.5", 0.f, 0.1f, 0.5f, true, channel,
       [&](const P& p) { return inclined(p, 0.1); }, [](const P& p) { return 0.5 - (p.InclinedBottomRadii + 0.1); },
       [](const P& p) {
         // The lift of 0.5 moves both ends, and the offset adds 0.1 at the top. Unlike the
         // straight channel, this one has no clearance in its sizes.
         return 0.5 + p.InclinedBottomHeight + p.InclinedTransitionHeight + p.InclinedTopHeight + 0.1;
       },
       [](const P& p) { return std::max(p.InclinedBottomRadii, p.InclinedTopRadii) + 0.1; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    xPillar pillar(nullptr, true);
    // These values stay free of offset and shift, which is why the formulas in the table add 0.1
    // and 0.5 themselves. A change to a row's offset or shift must be made in its formulas as
    // well.
    xPillarParameters p = pillar.GetParams();
    p.PillarTopRoundness = row.roundness;
    p.Inclined = row.inclined;
    p.InclinedInclination = row.inclined ? 20.f : 0.f;  // the tilt is the total transform's, not the mesh's
    pillar.SetParams(p);
    pillar.ApplyOffset(row.offset, row.shift);
    vtkNew<vtkPolyData> mesh;
    row.build(pillar, mesh);
    ASSERT_GT(mesh->GetNumberOfPolys(), 0);

    const vltest::AdmeshReport admesh = vltest::RunAdmesh(mesh);
    // Without a finished run the report's figures mean nothing, so the case stops here.
    ASSERT_TRUE(admesh.ran) << admesh.text;
    EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
    EXPECT_EQ(admesh.parts, 1) << admesh.text;
    const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
    // Asserted rather than expected, because CGAL's orientation test requires a closed mesh.
    ASSERT_TRUE(CGAL::is_closed(cgal));
    EXPECT_TRUE(PMP::is_outward_oriented(cgal));
    EXPECT_FALSE(PMP::does_self_intersect(cgal));

    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(mesh);
    mass->Update();
    // All the solids are turned about the axis, so one factor corrects the whole volume: sin(7.5
    // degrees) / 0.1309 is about 0.99715. Leaving it out would put the expectation 0.29 percent
    // too high, more than the 0.2 percent allowed below.
    const double expected = row.volume(p) * kSweepShare;
    // The round bottom's few arc points keep within this.
    EXPECT_NEAR(mass->GetVolume(), expected, 2e-3 * expected);
    // The tolerance is relative, a thousandth of the expected volume, so it suits the small
    // channels as well as the large solids.
    EXPECT_NEAR(admesh.volume, mass->GetVolume(), 1e-3 * expected) << "admesh agrees";
    double b[6];
    mesh->GetBounds(b);
    EXPECT_NEAR(b[4], row.zMin(p), 1e-5);
    EXPECT_NEAR(b[5], row.zMax(p), 1e-5);
    // The largest x equals the full radius just when a vertex of the 48-sided outline lies on the
    // x axis; the middle of a flat side would fall short by about 0.2 percent.
    EXPECT_NEAR(b[1], row.radius(p), 1e-5);
  }
}

}  // namespace
