#pragma once
// xMeshFilterRunner: how a long mesh filter runs when the caller asks for progress.
//
// Geometry has no windows: the CAD core installs a runner that shows its modal progress dialog
// (title, percentage, Cancel) while the filter updates, and answers false when the user
// cancelled.  Without an installed runner, and when no progress is asked for, the filter is
// updated directly.  Either way a filter that ends aborted counts as cancelled.

#include <functional>
#include <string>

class vtkAlgorithm;

using xMeshFilterRunner = std::function<bool(vtkAlgorithm* filter, const std::string& title)>;

// Installs the runner used by operations run with progress; an empty function removes it.
void SetMeshFilterRunner(xMeshFilterRunner runner);

// Updates filter (through the installed runner when withProgress is set); false when it was
// cancelled or aborted.
bool RunMeshFilter(vtkAlgorithm* filter, bool withProgress, const std::string& title);

// A task without Cancel run as a busy job ("Mesh Simplify"): the CAD core installs a runner that
// shows its busy dialog; without one the task runs on the calling thread.
using xMeshJobRunner =
    std::function<void(const std::function<void()>& task, const std::string& title)>;
void SetMeshJobRunner(xMeshJobRunner runner);
void RunMeshJob(const std::function<void()>& task, bool asJob, const std::string& title);
