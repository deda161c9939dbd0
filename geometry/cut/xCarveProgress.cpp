#include "xCarveProgress.h"

#include "TMeshBoolean.h"

#include <vtkPolyData.h>

#include <exception>

xCarveProgress::xCarveProgress(vtkPolyData* a_, vtkPolyData* b_, vtkPolyData* result_,
                               vtkPolyData* secondResult_, vtkPolyData* edges_, int operation_,
                               bool option1_, bool option2_, bool option3_)
    : a(a_),
      b(b_),
      result(result_),
      secondResult(secondResult_),
      edges(edges_),
      operation(operation_),
      option1(option1_),
      option2(option2_),
      option3(option3_) {}

void xCarveProgress::Fail(const std::string& message) {
  try {
    if (result) {
      if (a && a != result) {
        result->DeepCopy(a);
      } else if (!a) {
        result->Initialize();
      }
    }
    if (secondResult && secondResult != a) secondResult->Initialize();
    if (edges && edges != a) edges->Initialize();
  } catch (...) {
    // The copy is a courtesy; the failure is reported either way.
  }
  if (onError) onError(message);
}

void xCarveProgress::Execute() {
  try {
    if (!result) {
      Fail("xCarveProgress::no result mesh");
      return;
    }
    const TMeshBoolean::Result outcome = TMeshBoolean::Compute(a, b, operation, edges != nullptr);
    if (!outcome.ok || !outcome.mesh) {
      Fail("xCarveProgress::" + (outcome.message.empty() ? std::string("the boolean failed")
                                                          : outcome.message));
      return;
    }
    result->DeepCopy(outcome.mesh);
    if (secondResult) {
      if (outcome.second) {
        secondResult->DeepCopy(outcome.second);
      } else {
        secondResult->Initialize();
      }
    }
    if (edges && outcome.edges) edges->DeepCopy(outcome.edges);
  } catch (const std::exception& error) {
    Fail(std::string("xCarveProgress::") + error.what());
  } catch (...) {
    Fail("Unknown exception occurred");
  }
}
