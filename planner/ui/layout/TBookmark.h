#pragma once
// A bookmark of the layout manager: a named view state the user can go back to.  The presenter
// windows file their own view states under the bookmark's number (INDEXID); this record holds
// what the layout needs to come back: the layout type and the panoramic position.
//
// Stored in a project under BOOKMARKS::LAYOUT::BOOKMARK_<i>:: with the keys INDEXID, STATEID,
// LAYOUT_TYPE, BOOK_TYPE, ORIGIN and CPR_ANGLE.

#include <QString>

struct TLayoutBookmark {
  int indexId = 0;                    // INDEXID: the bookmark's number
  int bookType = 0;                   // BOOK_TYPE: 0 for every bookmark the main window creates
  double origin[3] = {0.0, 0.0, 0.0};  // ORIGIN: panoramic position
  double cprAngle = 0.0;              // CPR_ANGLE: cross-section angle of the panoramic frame
  QString stateId;                    // STATEID: the bookmark's name
  int layoutType = 0;                 // LAYOUT_TYPE: the layout current when it was taken
};

using TBookmark = TLayoutBookmark;
