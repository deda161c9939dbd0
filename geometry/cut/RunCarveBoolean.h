#pragma once
// RunCarveBoolean: the one way the program runs a mesh boolean.  It packs the operands into an
// xCarveProgress job, runs it under the installed progress dialog (inDialog, through
// RunMeshJob: without an installed runner on the calling thread) or directly, and reports
// whether the job produced an error text.
//
// On failure result holds a copy of operand a, so a caller that goes on with result would
// silently lose its edit: callers check ok, stop and report message.
//
// Threads: called on the GUI thread; with inDialog the job runs on a worker thread while the
// caller waits, so nothing else may touch the meshes meanwhile.
//
// The job's texts begin with "xCarveProgress::", which tells a log reader which layer failed;
// UserTextOfBooleanMessage gives the same text for a message box or a step refusal.
//
// @sa xCarveProgress, TMeshBoolean, xMeshFilterRunner

#include "BooleanResult.h"

#include <string>

class vtkPolyData;
class xPreparedCarveBody;

// result := a op b (operation: TMeshBoolean::Operation, 0 union, 1 intersection, 2 a minus b,
// 3 b minus a, 4 symmetric difference, 5 all).  edges and secondResult may be null.  title is
// the dialog's text, unused without inDialog.  Callers pass (false, false, true) as the three
// options unless they have a reason not to.  Never throws.
BooleanResult RunCarveBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result,
                              vtkPolyData* edges, int operation, bool inDialog,
                              const std::string& title, bool option1, bool option2,
                              vtkPolyData* secondResult, bool option3);

// The same with b read and checked once for several booleans (b.GetMesh() as the second
// operand): the result and the message are those RunCarveBoolean gives with b's mesh.
BooleanResult RunCarveBoolean(vtkPolyData* a, const xPreparedCarveBody& b, vtkPolyData* result,
                              vtkPolyData* edges, int operation, bool inDialog,
                              const std::string& title, bool option1, bool option2,
                              vtkPolyData* secondResult, bool option3);

// message without the job's "xCarveProgress::" prefix, wherever it stands (a caller may have
// joined several booleans' texts into one): what the user reads.  Log lines keep the prefix.
std::string UserTextOfBooleanMessage(const std::string& message);
