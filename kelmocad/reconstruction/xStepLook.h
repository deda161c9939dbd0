#pragma once
// xStepLook: how a step shows one of its objects (opacity, shown or hidden), and the kinds of the
// imported objects the steps' display tables name besides the model (kind 0).

struct xStepLook {
  double opacity;
  bool shown;
};

constexpr int kStepAntagonistKind = 1;
constexpr int kStepGingivaKind = 15;
