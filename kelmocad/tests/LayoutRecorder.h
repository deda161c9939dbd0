#pragma once
// A planner that records the layouts the CAD module asks of it and answers nothing else.

#include "PlannerSceneFakes.h"

#include <vector>

class LayoutRecorder : public plannerfakes::QuietPlannerScene {
 public:
  void SetLayoutType(int type, bool keep, bool wizard) override { asked.push_back({type, keep, wizard}); }
  struct Ask {
    int type;
    bool keep, wizard;
  };
  std::vector<Ask> asked;
};
