/*
 * Wraps one TMeshBoolean::Compute call in log lines and turns a failed outcome into an exception.
 */
#include "RunCarveBoolean.h"

#include "TMeshBoolean.h"
#include "TSimpleLogger.h"

#include <vtkPolyData.h>

#include <stdexcept>
#include <string>

void RunCarveBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation,
                     const QString& title) {
  if (!result) throw std::runtime_error("no result mesh");
  GlobalLog(title + " START");
  const TMeshBoolean::Result boolean = TMeshBoolean::Compute(a, b, operation);
  // An ok flag without a mesh counts as a failure too, so the copy below never gets a null source.
  if (!boolean.ok || !boolean.mesh) {
    GlobalLog(title + " FAILED: " + QString::fromStdString(boolean.message));
    throw std::runtime_error(boolean.message.empty() ? std::string("the mesh boolean failed")
                                                     : boolean.message);
  }
  result->ShallowCopy(boolean.mesh);
  GlobalLog(title + " END");
}
