#pragma once
// TCrownBridgeMockupTeethLandmarkWidget: the step panel of "Teeth Landmark" (the mock-up, denture
// and digital waxup workflows): no controls of its own; showing it starts the teeth landmark tool
// (77) on the reconstruction's landmark part, whose controls the panel shows.  Showing it again
// while the tool runs changes nothing.  Without a landmark part the bag names no reconstruction,
// so no tool is built on nothing and the panel stays empty.
//
// @warning GUI thread only; the landmark part must outlive the panel.

#include "TSingleToolStepWidget.h"

class TCrownBridgeMockupTeethLandmarkWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  // `landmarks`: the reconstruction whose landmark teeth the tool places.
  explicit TCrownBridgeMockupTeethLandmarkWidget(xReconstruction* landmarks, QWidget* parent = nullptr)
      : TSingleToolStepWidget({"CrownBridgeMockupTeethLandmarkWidget", 77, 579, false, "activeToolWidget"},
                              landmarks ? ReconstructionBag(landmarks) : Properties{}, nullptr, parent) {}
};
