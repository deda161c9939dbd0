#pragma once
// TProjectReportTabs: the implant report's tabs (the cross-section stacks and their reference
// images that the plane panes' "Cross Section Options" adds to the report store) kept in a
// planning project, so that a saved and reopened plan still holds the report's pictures.
//
// Project keys: "REPORT_TABS::TAB_COUNT" and "REPORT_TABS::TAB_<i>::..." with the tabs as the
// report store holds them (TReportData).  A project without the section adds no tab; the tabs of
// a project are appended to those the report already has, numbered on from them.
//
// @sa TReportData, TStackExportDialog

class CXml;

class TProjectReportTabs {
 public:
  // Writes the report's tabs into the project store (nothing when the report has none).
  static void Save(const CXml& report, CXml& project);
  // Appends the project's tabs to the report; the number of tabs added.
  static int Load(const CXml& project, CXml& report);
};
