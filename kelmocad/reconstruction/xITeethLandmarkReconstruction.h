#pragma once
// xITeethLandmarkReconstruction: the part the mock-up, digital waxup and denture reconstructions
// share for their "Teeth Landmark" step: which teeth carry landmarks (at most three, in stored
// order: a single tooth; the first and the last of two to four; the first, the middle one (index
// n / 2) and the last of five or more), and whether their landmarks (the points of each landmark
// tooth's first margin line) have been placed.  The teeth stay owned by the reconstruction.

#include <QString>

#include <vector>

class xToothInfo;

class xITeethLandmarkReconstruction {
 public:
  virtual ~xITeethLandmarkReconstruction() = default;

  // The landmark teeth, a new list of the reconstruction's own records.
  virtual std::vector<xToothInfo*> GetLandmarkTeeth() const = 0;

  // True when there are landmark teeth and every one has its first margin line defined.
  bool AreLandmarksDefined() const;
  // The "Teeth Landmark" step's precondition: AreLandmarksDefined, with message cleared or set
  // to the text that asks for the landmarks.
  bool CheckLandmarkStep(QString& message) const;

  // The landmark teeth among the given ones, by the rule above.
  static std::vector<xToothInfo*> PickLandmarkTeeth(const std::vector<xToothInfo*>& teeth);
  // The same among a reconstruction's owned teeth, in their stored order.
  template <class OwnedTeeth>
  static std::vector<xToothInfo*> PickLandmarkTeethOf(const OwnedTeeth& teeth) {
    std::vector<xToothInfo*> all;
    for (const auto& tooth : teeth) all.push_back(tooth.get());
    return PickLandmarkTeeth(all);
  }
  // The message of the step precondition when AreLandmarksDefined is false (translated).
  static QString UndefinedLandmarksMessage();
};
