/*
 * Keeps the single runner in a function-local static, empty at first; the getter's reference
 * therefore also shows later replacements.
 */
#include "ExportCPRToolBoxRunner.h"

#include <utility>

namespace vl {
namespace {

ExportCPRToolBoxRunner& Installed() {
  static ExportCPRToolBoxRunner runner;
  return runner;
}

}  // namespace

ExportCPRToolBoxRunner SetExportCPRToolBoxRunner(ExportCPRToolBoxRunner runner) {
  return std::exchange(Installed(), std::move(runner));
}

const ExportCPRToolBoxRunner& GetExportCPRToolBoxRunner() { return Installed(); }

}  // namespace vl
