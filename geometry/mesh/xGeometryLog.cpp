/*
 * Holds two replaceable loggers in function-local statics, built on first use, so a line written
 * during another source's static initialisation still finds a constructed logger.
 */
#include "xGeometryLog.h"

namespace {
xGeometryLogger& Logger() {
  static xGeometryLogger logger;
  return logger;
}
xGeometryLogger& StampedLogger() {
  static xGeometryLogger logger;
  return logger;
}
}  // namespace

void SetGeometryLogger(xGeometryLogger logger) { Logger() = std::move(logger); }

void WriteGeometryLog(const std::string& line) {
  if (const xGeometryLogger& logger = Logger()) logger(line);
}

void SetGeometryStampedLogger(xGeometryLogger logger) { StampedLogger() = std::move(logger); }

void WriteGeometryLogStamped(const std::string& line) {
  if (const xGeometryLogger& logger = StampedLogger()) {
    logger(line);
  } else {
    // A stamped line is dropped only when both loggers are empty.
    WriteGeometryLog(line);
  }
}
