#pragma once
// What the planner is doing with VTK right now, and the text of the last VTK message.
//
// The activity state is one process-wide int that code sets around its VTK work; the VTK message
// sink (xvtkOutputWindow) reads it to decide whether a message becomes a box, an exception that
// aborts the operation, or only a log entry.  It is the same int the volume filters set
// (PlannerProcessingState), so a filter running in the volume library is "processing" here too.
//
// Who sets it:
//   kVtkRendering      render window renders and mapper creation, slab renders
//   kVtkProcessing     surface generation, volume filters, mesh operations
//   kVtkLoadingMesh    the planning objects' mesh file reader
//   kVtkMeshLoadFailed the same reader, after it caught a failure
// Each of them returns the state to kVtkIdle when its work ends; the sink does so as well.
//
// The state is written on the GUI thread only.  The last message may be written from any thread.

#include <QString>

enum TVtkActivity : int {
  kVtkIdle = 0,
  kVtkRendering = 1,
  kVtkProcessing = 2,
  kVtkLoadingMesh = 3,
  kVtkMeshLoadFailed = 4,
};

[[nodiscard]] int GetVtkActivityState();
void SetVtkActivityState(int state);

// The text of the most recent VTK message, empty before the first one.
[[nodiscard]] QString GetLastVtkMessage();
void SetLastVtkMessage(const QString& text);

// Sets the activity state for the life of the scope and returns it to idle at its end, also when
// the sink's exception leaves the scope.
class TVtkActivityScope {
 public:
  explicit TVtkActivityScope(int state) { SetVtkActivityState(state); }
  ~TVtkActivityScope() { SetVtkActivityState(kVtkIdle); }
  TVtkActivityScope(const TVtkActivityScope&) = delete;
  TVtkActivityScope& operator=(const TVtkActivityScope&) = delete;
};
