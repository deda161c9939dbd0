#pragma once
// xGeometryLog: where the geometry library's diagnostic lines go.  Geometry has no log file of
// its own: the CAD module installs a logger that writes to its log without a time stamp; with
// none installed the lines are dropped.  Install it before parallel work starts: the waiting
// chunks of a slot pool read it unlocked.

#include <functional>
#include <string>

using xGeometryLogger = std::function<void(const std::string& line)>;

// An empty function removes the logger.
void SetGeometryLogger(xGeometryLogger logger);
void WriteGeometryLog(const std::string& line);
// The same for the lines that carry the log's time stamp; without a stamped logger they go to the
// plain one.
void SetGeometryStampedLogger(xGeometryLogger logger);
void WriteGeometryLogStamped(const std::string& line);
