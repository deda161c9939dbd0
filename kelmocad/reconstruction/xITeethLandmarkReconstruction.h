#pragma once
// xITeethLandmarkReconstruction: the part the mock-up, digital waxup and denture reconstructions
// share for their "Teeth Landmark" step: which teeth carry landmarks (at most three, in stored
// order: a single tooth; the first and the last of two to four; the first, the middle one (index
// n / 2) and the last of five or more), the model each jaw's landmarks lie on, and whether their
// landmarks (the points of each landmark tooth's first margin line) have been placed.  The teeth
// and the models stay owned by the reconstruction and the document.

#include <QString>

#include <map>
#include <vector>

class xMeshLabel;
class xReconstructionRecord;
class xToothInfo;

class xITeethLandmarkReconstruction {
 public:
  virtual ~xITeethLandmarkReconstruction() = default;

  // The landmark teeth, a new list of the reconstruction's own records.
  virtual std::vector<xToothInfo*> GetLandmarkTeeth() const = 0;
  // Jaw (1 upper, 0 lower) to the model its landmarks lie on, for the jaws of the landmark teeth
  // that have one.
  virtual std::map<int, xMeshLabel*> GetJawMeshes() const = 0;
  // True when every landmark tooth's jaw has its model (and there are landmark teeth).
  bool HasJawMeshesOfLandmarkTeeth() const;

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
  // The models (imported objects of kind 0) of the teeth's jaws in the record.
  static std::map<int, xMeshLabel*> JawModelsOf(const xReconstructionRecord& record,
                                                const std::vector<xToothInfo*>& teeth);
  // The message of the step precondition when AreLandmarksDefined is false (translated).
  static QString UndefinedLandmarksMessage();
};
