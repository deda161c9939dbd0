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
    : TTableWidgetItemDate(dateTime_, dateOnly), ageClass(AgeClassAt(dateTime_, QDateTime::currentDateTime())) {
  QPixmap mark(10, 10);
  mark.fill(MarkColour(ageClass));
  setData(Qt::DecorationRole, QIcon(mark));
}

int TTableWidgetItemDateWithIcon::AgeClassAt(const QDateTime& dateTime, const QDateTime& now) {
  int result = dateTime.addDays(7) < now ? OlderThanWeek : Recent;
  if (dateTime.addMonths(1) < now) result = OlderThanMonth;
  if (dateTime.date() == now.date()) result = Recent;
  return result;
}

QColor TTableWidgetItemDateWithIcon::MarkColour(int ageClass) {
  switch (ageClass) {
    case OlderThanWeek: return QColor("#E39267");
    case OlderThanMonth: return QColor("#D069DF");
    default: return QColor("#6AE3DC");
  }
}
