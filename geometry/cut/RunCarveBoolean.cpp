/*
 * Both RunCarveBoolean overloads end in Run, which differs only in whether it hands the job a
 * prepared second operand. The job's error text and a caught exception's text both land in one
 * string, and that string alone decides success. UserTextOfBooleanMessage later strips the prefix
 * for display.
 */
#include "RunCarveBoolean.h"

#include "xCarveProgress.h"
#include "xMeshFilterRunner.h"
#include "xPreparedCarveBody.h"

#include <exception>
#include <memory>

namespace {

const std::string kJobPrefix = "xCarveProgress::";

BooleanResult Run(vtkPolyData* a, vtkPolyData* b, const xPreparedCarveBody* prepared, vtkPolyData* result,
                  vtkPolyData* edges, int operation, bool inDialog, const std::string& title, bool option1,
                  bool option2, vtkPolyData* secondResult, bool option3) {
  std::string message;
  auto job = std::make_unique<xCarveProgress>(a, b, result, secondResult, edges, operation,
                                              option1, option2, option3);
  // The job gets only a pointer, null for a plain mesh, so the prepared operand must outlive the
  // run.
  job->PreparedB = prepared;
  // The callback writes to a local of this function, so the job must not outlive it; each new text
  // replaces the one before.
  job->ErrorCallback = [&message](const std::string& text) { message = text; };
  try {
    if (inDialog) {
      RunMeshJob([&job] { job->Execute(); }, true, title);
    } else {
      job->Execute();
    }
  } catch (const std::exception& error) {
    // A runner that failed to start the job (the job itself never throws).
    message = kJobPrefix + error.what();
  } catch (...) {
    message = "Unknown exception occurred";
  }
  job.reset();
  BooleanResult outcome;
  // An exception with an empty what() still counts as a failure, since the prefix alone makes the
  // message non-empty.
  outcome.ok = message.empty();
  outcome.message = message;
  return outcome;
}

}  // namespace

BooleanResult RunCarveBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result,
                              vtkPolyData* edges, int operation, bool inDialog,
                              const std::string& title, bool option1, bool option2,
                              vtkPolyData* secondResult, bool option3) {
  return Run(a, b, nullptr, result, edges, operation, inDialog, title, option1, option2, secondResult, option3);
}

BooleanResult RunCarveBoolean(vtkPolyData* a, const xPreparedCarveBody& b, vtkPolyData* result,
                              vtkPolyData* edges, int operation, bool inDialog,
                              const std::string& title, bool option1, bool option2,
                              vtkPolyData* secondResult, bool option3) {
  return Run(a, b.GetMesh(), &b, result, edges, operation, inDialog, title, option1, option2, secondResult,
             option3);
}

std::string UserTextOfBooleanMessage(const std::string& message) {
  std::string text = message;
  // The search resumes at the same position because erasing moves the rest of the text there.
  // "xCarveProgress::A xCarveProgress::B" becomes "A xCarveProgress::B", then the match at 2 goes
  // and "A B" remains.
  for (std::size_t at = text.find(kJobPrefix); at != std::string::npos; at = text.find(kJobPrefix, at))
    text.erase(at, kJobPrefix.size());
  return text;
}
