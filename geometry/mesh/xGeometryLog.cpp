#include "xGeometryLog.h"

namespace {
xGeometryLogger& Logger() {
  static xGeometryLogger logger;
  return logger;
}
}  // namespace

void SetGeometryLogger(xGeometryLogger logger) { Logger() = std::move(logger); }

void WriteGeometryLog(const std::string& line) {
  if (const xGeometryLogger& logger = Logger()) logger(line);
}
