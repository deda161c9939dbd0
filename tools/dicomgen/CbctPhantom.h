#pragma once
// An analytic dental CBCT phantom: mandible and maxilla of cortical and cancellous bone with
// fourteen teeth each (dentin, enamel caps, pulp), the two mandibular nerve canals, the palate,
// the maxillary sinuses, the airway and the air between the jaws, inside a head of soft tissue
// surrounded by air.  Values are Hounsfield units at points in patient millimetres (LPS: x to
// the patient's left, y to the back, z up); the phantom is centred on the origin and fits a
// field of view of 150 x 150 x 120 mm.  Pure and deterministic, so tests know every voxel.

namespace vl::dicomgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// Hounsfield units of the phantom's tissues.
namespace hu {
constexpr int kAir = -1000;
constexpr int kSoftTissue = 40;
constexpr int kNerve = 20;
constexpr int kCancellousBone = 1000;
constexpr int kPalate = 1200;
constexpr int kCorticalBone = 1500;
constexpr int kDentin = 2000;
constexpr int kEnamel = 2300;
}  // namespace hu

class CbctPhantom {
 public:
  // Noise-free Hounsfield units at a point (mm).
  int Hu(const Vec3& p) const;

  // Heights (z, mm) of the jaws' centre lines, for tests that look at one structure.
  static constexpr double kMandibleZ = -45.0;
  static constexpr double kMaxillaZ = kMandibleZ + 43.0;
  // Centre of the tooth arches along y, and their half-widths (x) and depths (y).
  static constexpr double kArchCentreY = 10.0;
  static constexpr double kMandibleArchA = 28.0;
  static constexpr double kMandibleArchB = 45.0;
  static constexpr double kMaxillaArchA = 30.0;
  static constexpr double kMaxillaArchB = 47.0;
};

}  // namespace vl::dicomgen
