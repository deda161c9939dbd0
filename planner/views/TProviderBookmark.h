#pragma once
// TProviderBookmark: one saved view of a slice provider (T2DProvider::AddBookmark), the frame,
// the filter and the grey window under a caller-chosen id.  A record read from a project starts
// zeroed: a key missing there leaves its field 0.

struct TProviderBookmark {
  int stateId = 0;
  double normal[3] = {0, 0, 0};
  double yAxis[3] = {0, 0, 0};
  double xAxis[3] = {0, 0, 0};
  double origin[3] = {0, 0, 0};
  int filterMode = 0;
  double thickness = 0;
  double windowWidth = 0;
  double windowLevel = 0;
};
