#pragma once
// xCarveProgress: one mesh boolean packed as a job, so that it can run on the calling thread or
// as the task of a progress dialog.  Executing the job runs TMeshBoolean; the outcome goes into
// the meshes given at construction, and a failure is reported through onError with a text
// beginning "xCarveProgress::" (or "Unknown exception occurred") and leaves a copy of operand a
// in the result.  The second result and the edges mesh, when given, are emptied on failure.
//
// The three switches are kept for callers that pass them; the exact corefinement below needs no
// tuning, so they change nothing in the result.
//
// Threads: Execute may run on a worker thread; nothing else may touch the meshes meanwhile.
//
// @sa RunCarveBoolean, TMeshBoolean

#include <functional>
#include <string>

class vtkPolyData;

class xCarveProgress {
 public:
  // operation: TMeshBoolean::Operation (0 union, 1 intersection, 2 a minus b, 3 b minus a,
  // 4 symmetric difference, 5 a minus b in result and a and b in common in secondResult).
  xCarveProgress(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, vtkPolyData* secondResult,
                 vtkPolyData* edges, int operation, bool option1, bool option2, bool option3);

  // Runs the boolean; never throws.
  void Execute();

  std::function<void(const std::string& message)> onError;

  bool Option1() const { return option1; }
  bool Option2() const { return option2; }
  bool Option3() const { return option3; }

 private:
  void Fail(const std::string& message);

  vtkPolyData* a;
  vtkPolyData* b;
  vtkPolyData* result;
  vtkPolyData* secondResult;
  vtkPolyData* edges;
  int operation;
  bool option1, option2, option3;
};
