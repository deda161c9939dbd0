#pragma once
// Table cells that sort by their date-time rather than by their text, and the variant that marks
// the date with a small coloured square telling how old it is.
//
// The text is the date as "MM/dd/yyyy" (the pattern is translatable), followed by " (hh:mm:ss)"
// unless the cell is date-only; an invalid date-time shows an empty text.  A column of date cells
// must hold date cells only: the comparison reads the other cell's date-time.

#include <QDateTime>
#include <QIcon>
#include <QTableWidgetItem>

class TTableWidgetItemDate : public QTableWidgetItem {
 public:
  TTableWidgetItemDate(const QDateTime& dateTime, bool dateOnly);

  // Earlier date-time first; the other cell is taken to be a date cell.
  bool operator<(const QTableWidgetItem& other) const override;

  // The displayed text of a date-time, as the cell shows it.
  static QString DisplayText(const QDateTime& dateTime, bool dateOnly);

  QDateTime dateTime;
};

// A date cell with an age mark: a 10 x 10 square as the decoration icon, coloured by ageClass.
class TTableWidgetItemDateWithIcon : public TTableWidgetItemDate {
 public:
  // Age classes: today or within the last seven days, older than a week, older than a month.
  enum AgeClass { Recent = 0, OlderThanWeek = 1, OlderThanMonth = 2 };

  TTableWidgetItemDateWithIcon(const QDateTime& dateTime, bool dateOnly);
  // The same against a given moment (a table filling many rows takes "now" once).
  TTableWidgetItemDateWithIcon(const QDateTime& dateTime, bool dateOnly, const QDateTime& now);

  // The class of a date-time seen at `now`: 1 when it lies more than 7 days back, 2 when more
  // than one calendar month back (31 January plus a month is the last day of February), and 0
  // whenever it falls on now's calendar date, or lies ahead.  Compared on the wall clock of both
  // (date, then time of day).  An invalid date-time counts as recent.
  static int AgeClassAt(const QDateTime& dateTime, const QDateTime& now);
  // The mark's colour of a class ("#6AE3DC", "#E39267", "#D069DF").
  static QColor MarkColour(int ageClass);
  // The 10 x 10 square of the class's colour.
  static QIcon MarkIcon(int ageClass);

  // Computed once, against the local time when the cell is made.
  int ageClass = Recent;
};
