#include "TTableWidgetItemDate.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

TTableWidgetItemDate::TTableWidgetItemDate(const QDateTime& dateTime_, bool dateOnly)
    : QTableWidgetItem(QTableWidgetItem::Type), dateTime(dateTime_) {
  setText(DisplayText(dateTime, dateOnly));
}

QString TTableWidgetItemDate::DisplayText(const QDateTime& dateTime, bool dateOnly) {
  if (!dateTime.isValid()) return QString();
  // A translation may reorder the date; the time is always 24-hour.
  const QString datePart = dateTime.toString(QCoreApplication::translate("TTableWidgetItemDate", "MM/dd/yyyy"));
  if (dateOnly) return datePart;
  return datePart + " (" + dateTime.toString("hh:mm:ss") + ")";
}

bool TTableWidgetItemDate::operator<(const QTableWidgetItem& other) const {
  // Both date classes share this base; a mixed column would be a programming error, and a
  // non-date neighbour then compares as an invalid (earliest) date-time rather than crashing.
  const auto* date = dynamic_cast<const TTableWidgetItemDate*>(&other);
  return dateTime < (date ? date->dateTime : QDateTime());
}

TTableWidgetItemDateWithIcon::TTableWidgetItemDateWithIcon(const QDateTime& dateTime_, bool dateOnly)
    : TTableWidgetItemDateWithIcon(dateTime_, dateOnly, QDateTime::currentDateTime()) {}

TTableWidgetItemDateWithIcon::TTableWidgetItemDateWithIcon(const QDateTime& dateTime_, bool dateOnly,
                                                           const QDateTime& now)
    : TTableWidgetItemDate(dateTime_, dateOnly), ageClass(AgeClassAt(dateTime_, now)) {
  setData(Qt::DecorationRole, MarkIcon(ageClass));
}

QIcon TTableWidgetItemDateWithIcon::MarkIcon(int ageClass) {
  // Three icons shared by every cell (a table holds thousands); made once, kept to the end of
  // the process so that no pixmap outlives the application object's destruction order.
  static QIcon* const marks = [] {
    auto* icons = new QIcon[3];
    for (int c = 0; c < 3; ++c) {
      QPixmap mark(10, 10);
      mark.fill(MarkColour(c));
      icons[c] = QIcon(mark);
    }
    return icons;
  }();
  return marks[ageClass >= 0 && ageClass <= 2 ? ageClass : 0];
}

int TTableWidgetItemDateWithIcon::AgeClassAt(const QDateTime& dateTime, const QDateTime& now) {
  // Calendar arithmetic on the wall clock: a day or a month later means the same time of day on
  // the later date (31 January plus a month is the last day of February).  Working on date and
  // time alone also spares a time-zone lookup per cell, which a table of thousands would feel.
  if (!dateTime.isValid() || !now.isValid()) return Recent;
  const QDate date = dateTime.date(), today = now.date();
  const QTime time = dateTime.time(), clock = now.time();
  auto earlierThanNow = [&](const QDate& later) { return later < today || (later == today && time < clock); };
  int result = earlierThanNow(date.addDays(7)) ? OlderThanWeek : Recent;
  if (earlierThanNow(date.addMonths(1))) result = OlderThanMonth;
  if (date == today) result = Recent;
  return result;
}

QColor TTableWidgetItemDateWithIcon::MarkColour(int ageClass) {
  switch (ageClass) {
    case OlderThanWeek: return QColor("#E39267");
    case OlderThanMonth: return QColor("#D069DF");
    default: return QColor("#6AE3DC");
  }
}
