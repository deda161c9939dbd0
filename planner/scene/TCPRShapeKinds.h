#pragma once
// The panoramic shape's types and default box.  Kept apart from TCPRShapeIndicator so that the
// shape file reader (TCPRShapeFile) can be built and fuzzed without the scene.
//
// @sa TCPRShapeIndicator, TCPRShapeFile

namespace vl::cpr_shape {

// Shape types.
constexpr int kMandible = 0;
constexpr int kMaxilla = 1;
constexpr int kCustom = 2;
// The box a shape gets when nothing gives its size.
constexpr double kDefaultWidth = 100.0;
constexpr double kDefaultHeight = 120.0;

}  // namespace vl::cpr_shape
