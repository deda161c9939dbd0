#pragma once
// xCarveProgress: one mesh boolean packed as a job, so that it can run on the calling thread or
// as the task of a progress dialog.  Only the triangles of A that can meet B take part in the
// corefinement: those whose boxes touch B's oriented bounding box grown by OverlapMargin.  The
// rest of A is appended to the result unchanged, so a small B cut out of a large A costs what
// the small region costs.
//
// Operations: 0 union, 2 A minus B, 5 all pieces take the shortcut above.  All pieces are both
// operands cut along the curves where they cross, every piece kept as it faces (A outside and
// inside B, B inside and outside A, joined at the curves), with what A and B have in common in
// SecondResult; a B nested in A (or A in B) gives both surfaces, uncut, and a B apart from A a
// copy of A.  1 intersection, 3 B minus A and 4 the symmetric
// difference run on the whole meshes, since for them the far part of A is not simply kept (and
// operands that do not meet do not give A); other codes are refused.  An empty B gives a copy of
// A; an empty A fails and empties Result.  Any other
// failure (an open or self-intersecting operand, a cancel, an error of the boolean) leaves a copy
// of A in Result, empties SecondResult and IntersectionEdges and hands "xCarveProgress::" and
// the text to ErrorCallback.
//
// Progress goes to ProgressCallback in whole percent (0 first, 100 last on success); Abort may
// come from another thread while Execute runs and stops the corefinement at its next step.
//
// KitOption (always on for operation 5) lets an open B take part as a cutting sheet: for 0, 2
// and 5 A then comes back whole, split along the curves where it crosses B, with the crossings
// as edges and an empty SecondResult (a sheet bounds no volume, so nothing is added, removed or
// in common).  Without it an open B fails ("The second mesh is not closed."), as it always does
// for 1, 3 and 4.  Cutting A along a ribbon this way is how a loop is laid into a mesh's edges.
// SeparateTouchingPoints, before the boolean, moves every point of A's near part that lies within
// 0.0001 of B by 0.0001 along its smoothed point normal, so that faces which only touch B do not
// stay coincident with it.  Where that nudge folds A's near part through itself (a sliver left by
// an earlier cut beside the touching faces) while A as read is sound, B is nudged instead, by the
// same distance into A against A's face normals, and closed shells of the result thinner than ten
// times the nudge (films left between the touching faces) are dropped.  It is not applied where
// the whole meshes decide (operations 1, 3, 4 and the fallback for pieces the near part cannot
// classify).
//
// A union or difference that the near part gives as other than a closed, consistently oriented
// surface (bodies meeting only along a line or at a point) is run again on the whole meshes, whose
// boolean refuses a result that would not be a manifold surface, and one whose shells would share a
// point (bodies touching at a corner).
//
// PreparedB, when set, is B read and checked once for several jobs (OperandB is then its mesh):
// the job gives what it gives with OperandB alone.
//
// @sa RunCarveBoolean, TMeshBoolean, xPreparedCarveBody

#include "TMeshBoolean.h"

#include <functional>
#include <mutex>
#include <string>

class vtkPolyData;
class xPreparedCarveBody;

class xCarveProgress {
 public:
  xCarveProgress(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, vtkPolyData* secondResult,
                 vtkPolyData* edges, int operation, bool kitOption, bool separateTouchingPoints,
                 bool appendFarPartOfA);
  ~xCarveProgress();

  // Runs the boolean; never throws.
  void Execute();
  // Stops a running Execute (it then fails with a copy of A); does nothing otherwise.  Any thread.
  void Abort();

  std::function<void(const std::string& message)> ErrorCallback;
  std::function<void(int percent)> ProgressCallback;

  vtkPolyData* OperandA;
  vtkPolyData* OperandB;
  vtkPolyData* Result;
  vtkPolyData* SecondResult;
  vtkPolyData* IntersectionEdges;
  int Operation;
  bool KitOption;
  bool SeparateTouchingPoints;
  bool AppendFarPartOfA;
  double OverlapMargin = 1.0;
  const xPreparedCarveBody* PreparedB = nullptr;

  // The progress as the job reports it: the fraction 0..1 as the nearest whole percent, halves
  // away from zero.
  static int ProgressPercent(double fraction);

 private:
  void NotifyProgressUpdate(int percent);
  // Operations 1, 3 and 4: the whole-mesh boolean.
  void WholeOperation();
  // The whole-mesh boolean of A and B (prepared when it is).
  TMeshBoolean::Result WholeBoolean() const;
  void Fail(const std::string& message, bool keepCopyOfA);
  void SetAbortFunction(std::function<void()> abort);

  std::mutex abortMutex;  // guards AbortFunction: Abort comes from the dialog's thread
  std::function<void()> AbortFunction;
};
