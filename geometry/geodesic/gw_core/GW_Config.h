#pragma once
// Shared by every file of the geodesic mesh library (namespace GW): the soft assertion.
//
// A failed check writes "Error in file <path> line <n>." to the standard error stream and the
// program goes on with the offending value: the library never throws and never stops on its own
// consistency checks.  Callers keep indices in range; the reports point at what went wrong.

#include <iostream>

namespace GW {

// Writes the report of a failed check; file is the library's source path as compiled.
void GW_ReportAssertion(const char* file, int line);

}  // namespace GW

#define GW_ASSERT(cond)                                   \
  do {                                                    \
    if (!(cond)) ::GW::GW_ReportAssertion(__FILE__, __LINE__); \
  } while (false)
