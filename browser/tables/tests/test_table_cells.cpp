// Sortable cells: date text, the age classes at their edges, and the three orderings.

#include "TTableWidgetItemDate.h"
#include "TTableWidgetItemName.h"
#include "TTableWidgetItemNumber.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QTableWidget>

namespace {

// Builds a local-time value; the clock part defaults to midnight, so a case that gives only a date
// sits exactly at the start of that day.
QDateTime At(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

TEST(TableCells, DateTextWithAndWithoutTime) {
  vltest::App();
  // The second constructor argument selects date-only text: false appends the time in brackets,
  // true drops it. An invalid date-time gives an empty cell.
  EXPECT_EQ(TTableWidgetItemDate(At(2020, 1, 1, 9, 5, 3), false).text(), "01/01/2020 (09:05:03)");
  EXPECT_EQ(TTableWidgetItemDate(At(2019, 8, 22, 14, 3, 7), true).text(), "08/22/2019");
  EXPECT_EQ(TTableWidgetItemDate(QDateTime(), true).text(), "");
}

// Closed form: every case names the date-time and the moment it is looked at.
TEST(TableCells, AgeClassesAtTheWeekAndMonthEdges) {
  // The moment of looking is part of each case, so the result never depends on the real clock.
  struct Case {
    const char* name;
    QDateTime date;
    QDateTime now;
    int ageClass;
  };
  // Class 0 lasts through exactly 7 days, class 1 through exactly one calendar month, class 2
  // follows. The month is added to the date and clamped to the month's end, so its length varies:
  // 1 March reaches 1 April, and 10 April is past it, hence 2.
  const Case cases[] = {
      {"exactly 7 days back: the comparison is strict", At(2024, 3, 1, 10), At(2024, 3, 8, 10), 0},
      {"7 days and a second back", At(2024, 3, 1, 10), At(2024, 3, 8, 10, 0, 1), 1},
      {"8 days back", At(2024, 3, 1), At(2024, 3, 9), 1},
      {"40 days back", At(2024, 3, 1), At(2024, 4, 10), 2},
      {"31 Jan + a month is 29 Feb (leap): exactly then", At(2024, 1, 31), At(2024, 2, 29), 1},
      {"31 Jan + a month, a second later", At(2024, 1, 31), At(2024, 2, 29, 0, 0, 1), 2},
      {"31 Jan + a month is 28 Feb (common year)", At(2023, 1, 31), At(2023, 2, 28, 0, 0, 1), 2},
      {"31 Jan, seen late on 27 Feb", At(2023, 1, 31), At(2023, 2, 27, 23, 59, 59), 1},
      {"15 Mar + a month is 15 Apr: the day before", At(2024, 3, 15), At(2024, 4, 14, 23), 1},
      {"same calendar day, earlier", At(2024, 3, 1, 0), At(2024, 3, 1, 23, 59), 0},
      {"later today", At(2024, 3, 1, 23), At(2024, 3, 1, 8), 0},
      {"in the future", At(2030, 1, 1), At(2024, 3, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TTableWidgetItemDateWithIcon::AgeClassAt(c.date, c.now), c.ageClass);
  }
}

TEST(TableCells, AgeMarkIsATenPixelSquareOfTheClassColour) {
  vltest::App();
  // These cells are given no moment to compare with, so the offsets stay clear of the edges: 10
  // days is over a week but under the shortest month, 40 days is over the longest.
  const QDateTime now = QDateTime::currentDateTime();
  const struct {
    QDateTime date;
    int ageClass;
    QRgb colour;
  } cases[] = {{now, 0, qRgb(0x6A, 0xE3, 0xDC)},
               {now.addDays(-10), 1, qRgb(0xE3, 0x92, 0x67)},
               {now.addDays(-40), 2, qRgb(0xD0, 0x69, 0xDF)}};
  for (const auto& c : cases) {
    const TTableWidgetItemDateWithIcon cell(c.date, true);
    EXPECT_EQ(cell.ageClass, c.ageClass);
    const QIcon icon = cell.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    const QImage mark = icon.pixmap(10, 10).toImage();
    EXPECT_EQ(mark.size(), QSize(10, 10));
    // Samples the middle of the square and masks off the alpha byte, so only red, green and blue
    // are compared.
    EXPECT_EQ(mark.pixel(5, 5) & 0xFFFFFF, c.colour & 0xFFFFFF);
  }
}

TEST(TableCells, OrderingOfNamesNumbersAndDates) {
  vltest::App();
  // Names compare upper-cased, then by character code, not by a locale's alphabet. The split
  // literals end the hex escape, which would otherwise take the following "e" as another digit.
  const struct {
    const char* a;
    const char* b;
    bool nameLess;
  } names[] = {{"abc", "ABD", true}, {"ABD", "abc", false}, {"A", "b", true},
               {"b", "A", false},    {"ab", "abc", true},   {"abc", "ABC", false},
               {"\xC3\xA4", "\xC3\x84", false} /* ä vs Ä: equal after case mapping */,
               {"stra\xC3\x9F" "e", "STRASSE", false} /* ß upper-cases to SS */,
               {"STRASSE", "stra\xC3\x9F" "e", false},
               {"zoe", "Zo\xC3\xAB", true} /* E before Ë */,
               {"Zo\xC3\xAB", "zoe", false},
               {"Zo\xC3\xAB", "zof", false} /* Ë (U+00CB) after F */};
  for (const auto& c : names) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    // The right side is a plain item, so the ordering can rely only on its text.
    EXPECT_EQ(TTableWidgetItemName(QString::fromUtf8(c.a)) < QTableWidgetItem(QString::fromUtf8(c.b)), c.nameLess);
  }

  // As text "10" sorts before "9" and "-3" before "-5"; the expectations below hold only for
  // numeric comparison.
  QTableWidgetItem empty(""), nine("9"), ten("10"), junk("x7"), minus("-3");
  EXPECT_TRUE(TTableWidgetItemNumber(9) < ten);
  EXPECT_FALSE(TTableWidgetItemNumber(10) < nine);
  EXPECT_FALSE(TTableWidgetItemNumber(0) < empty);  // empty counts as 0
  EXPECT_TRUE(TTableWidgetItemNumber(-1) < junk);   // so does a non-number
  EXPECT_TRUE(TTableWidgetItemNumber(-5) < minus);

  const TTableWidgetItemDate early(At(2020, 1, 1), true), late(At(2020, 1, 2), true);
  const TTableWidgetItemDateWithIcon sameAsEarly(At(2020, 1, 1), true);
  EXPECT_TRUE(early < late);
  EXPECT_FALSE(late < early);
  // Equal dates must be less in neither direction, even between the two cell types, as sorting
  // needs a strict ordering.
  EXPECT_FALSE(early < sameAsEarly);
  EXPECT_FALSE(sameAsEarly < early);
}

// Sorting a real table: dates by their value, not by their "MM/dd/yyyy" text.
TEST(TableCells, TableSortsDatesByValueAndNamesIgnoringCase) {
  vltest::App();
  QTableWidget table(3, 2);
  const QDateTime dates[] = {At(2019, 12, 31), At(2020, 1, 1), At(2018, 6, 1)};
  const char* names[] = {"bob", "Alice", "carl"};
  for (int r = 0; r < 3; ++r) {
    // The table takes ownership of the items.
    table.setItem(r, 0, new TTableWidgetItemDate(dates[r], true));
    table.setItem(r, 1, new TTableWidgetItemName(names[r]));
  }
  // Sorted as text, 01/01/2020 would come first and 12/31/2019 last.
  table.sortItems(0, Qt::AscendingOrder);
  EXPECT_EQ(table.item(0, 0)->text(), "06/01/2018");
  EXPECT_EQ(table.item(1, 0)->text(), "12/31/2019");
  EXPECT_EQ(table.item(2, 0)->text(), "01/01/2020");
  // Whole rows moved in the first sort, so this one starts from carl, bob, Alice and has to
  // reverse them.
  table.sortItems(1, Qt::AscendingOrder);
  EXPECT_EQ(table.item(0, 1)->text(), "Alice");
  EXPECT_EQ(table.item(1, 1)->text(), "bob");
  EXPECT_EQ(table.item(2, 1)->text(), "carl");
}

}  // namespace
