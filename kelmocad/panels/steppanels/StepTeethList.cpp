/*
 * Fills and reads tooth lists whose items carry the tooth's address as a number. AddToothItem
 * writes that number and ToothOfItem turns it back into a pointer, on which the icon update
 * relies; the rest selects the first row and sizes the list.
 */
#include "StepTeethList.h"

#include "xReconstructionParam.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QListWidget>

#include <algorithm>
#include <cstdint>

namespace vl::cad {

namespace {
constexpr int kMinimumVisibleRows = 6;
}  // namespace

QPixmap LoadStepListIcon(const char* fileName) {
  QImageReader reader(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/icons/") +
                      QString::fromLatin1(fileName));
  reader.setFormat("png");
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void AddToothItem(QListWidget& list, xToothInfo& tooth) {
  auto* item = new QListWidgetItem(tooth.GetFDIName());
  item->setData(Qt::UserRole, AddressParam(&tooth));
  list.addItem(item);
}

xToothInfo* ToothOfItem(const QListWidgetItem* item) {
  if (!item) return nullptr;
  // An item without the data yields 0 and so a null pointer, which callers have to test.
  return reinterpret_cast<xToothInfo*>(static_cast<std::intptr_t>(item->data(Qt::UserRole).toLongLong()));
}

bool SelectFirstRow(QListWidget& list) {
  if (list.count() == 0) return false;
  // Read before setCurrentRow, after which the answer would no longer tell the old state.
  const bool selectedAlready = list.currentRow() == 0 && list.item(0)->isSelected();
  list.setCurrentRow(0);
  return selectedAlready;
}

void FitListToRows(QListWidget& list) {
  list.ensurePolished();
  const int rows = std::max(1, list.count());
  const int rowHeight = list.count() > 0 ? list.sizeHintForRow(0) : list.fontMetrics().height();
  // Three rows of height 20 with spacing 1 and frame width 1 give 3 * 22 + 2 = 68.
  const auto height = [&](int n) { return n * (rowHeight + 2 * list.spacing()) + 2 * list.frameWidth(); };
  list.setMaximumHeight(height(rows));
  // A panel's layout squeezes a list down to nothing when the controls below it are tall; a
  // few rows stay in sight at least, more scroll.
  list.setMinimumHeight(height(std::min(rows, kMinimumVisibleRows)));
}

void UpdateToothStateIcons(QListWidget& list, const ToothStateIcons& icons,
                           const std::function<bool(const xToothInfo&)>& isDone) {
  for (int row = 0; row < list.count(); ++row) {
    QListWidgetItem* item = list.item(row);
    const xToothInfo* tooth = ToothOfItem(item);
    if (!tooth) continue;
    // Type 0 is a crown, type 1 a pontic; isDone is asked about crowns only.
    if (tooth->GetType() == 0)
      item->setIcon(isDone(*tooth) ? icons.done : icons.open);
    else if (tooth->GetType() == 1)
      item->setIcon(icons.pontic);
  }
}

}  // namespace vl::cad
