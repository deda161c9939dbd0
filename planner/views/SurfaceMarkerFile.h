#pragma once
// The marker file of a batch surface run: the threshold of the surface and the marker points
// found at it (world millimetres), for the instance that imports the surface.
//
// Text, C locale, numbers in %g form with 6 significant digits: the threshold first, then one
// line "x y z" per point, each point line preceded by a line break.  It lives in the data
// folder's "tmp/" (the program's own folder is read-only once installed).

#include <QString>

#include <array>
#include <optional>
#include <vector>

// Fewer markers than this do not describe a reference frame; no file is written then.
constexpr int kMinSurfaceMarkers = 7;

struct TSurfaceMarkers {
  double threshold = 0.0;
  std::vector<std::array<double, 3>> points;  // world millimetres
};

// "<data folder>tmp/tmpstlfilemarkers.stl".
QString SurfaceMarkerFilePath();

// Replaces the file at path (an existing one is removed first, also when nothing is written).
// False with the reason in *error when the file cannot be written or there are fewer than
// kMinSurfaceMarkers points (then no file exists afterwards).
bool WriteSurfaceMarkerFile(const QString& path, const TSurfaceMarkers& markers, QString* error);

// Reads a marker file back; nothing, with the reason in *error, when it is missing, unreadable
// or malformed (a number that is not finite, a point line without three numbers).
std::optional<TSurfaceMarkers> ReadSurfaceMarkerFile(const QString& path, QString* error);
