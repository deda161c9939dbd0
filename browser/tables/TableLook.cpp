#include "TableLook.h"

#include "ResourcePaths.h"
#include "TSimpleLogger.h"

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSaveFile>
#include <QSettings>
#include <QTableWidget>

#include <algorithm>

namespace vl::tables {

QString RowMenuStyleSheet() {
  const QString background = "black";
  const QString text = "white";
  const QString selected = "gray";
  const QString height = "25";
  return "QMenu {icon-size: 25px; background: " + background + "; color: " + text +
         "; border: 1px solid gray;}QMenu::separator { height: 2px; background: gray; margin-left: 5px; "
         "margin-right: 3px; margin-down: 3px; margin-up: 3px;}QMenu::item::selected{height: " +
         height + "px; background: " + selected + "; color: " + text + "}QMenu::item{height: " + height +
         "px; background: " + background + "; color: " + text + "}";
}

QString HeaderStyleSheet(bool withoutRightBorder) {
  const QString arrows = ResourceVLFolder();
  return QString("QHeaderView::section { border-bottom: 1px solid white; border-top: none;%1 margin-right: 10px; "
                 "background: transparent; }"
                 "QHeaderView::down-arrow { image: url(%2treeview-arrow-down.png); subcontrol-position: right center; "
                 "margin-right: 15px; }"
                 "QHeaderView::up-arrow { image: url(%2treeview-arrow.png); subcontrol-position: right center; "
                 "margin-right: 15px; }")
      .arg(withoutRightBorder ? " border-right: none;" : "", arrows);
}

QString ScrollBarStyleSheet() {
  return "QScrollBar:vertical { width: 3px; border: 1px solid #444444; background: #444444; margin: 0px; }"
         "QScrollBar::handle:vertical { background: #888888; min-height: 0px; }"
         "QScrollBar::add-line:vertical { background: #888888; height: 0px; subcontrol-position: bottom; "
         "subcontrol-origin: margin; }"
         "QScrollBar::sub-line:vertical { background: #888888; height: 0px; subcontrol-position: top; "
         "subcontrol-origin: margin; }"
         "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: #444444; }";
}

void SetupHeader(QHeaderView* header) {
  header->setSectionsMovable(true);
  header->setFixedHeight(20);
  QFont font = header->font();
  font.setFamily("Segoe UI Semibold");
  header->setFont(font);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(false);
  // The actions column is 30 pixels in import preview, below the style's usual minimum.
  header->setMinimumSectionSize(20);
}

void KeepHeaderTextsWhole(QHeaderView* header) {
  if (!header || !header->model()) return;
  // The section style's right margin, the sort arrow beside it and the style's own text margins.
  constexpr int kSectionRoom = 30;
  const QFontMetrics metrics(header->font());
  for (int section = 0; section < header->count(); ++section) {
    const QHeaderView::ResizeMode mode = header->sectionResizeMode(section);
    if (header->isSectionHidden(section) || (mode != QHeaderView::Stretch && mode != QHeaderView::Fixed)) continue;
    const QString text = header->model()->headerData(section, header->orientation()).toString();
    const int needed = metrics.horizontalAdvance(text) + kSectionRoom;
    if (header->sectionSize(section) >= needed) continue;
    // Qt shrinks stretched sections below any minimum; this one keeps its text's width and the
    // table scrolls instead.
    if (mode == QHeaderView::Stretch) header->setSectionResizeMode(section, QHeaderView::Interactive);
    header->resizeSection(section, needed);
  }
}

bool SaveHeaderState(const QHeaderView* header, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(header->saveState().toBase64()) < 0 || !file.commit()) {
    GlobalLog("Table header state not written: " + path);
    return false;
  }
  return true;
}

bool RestoreHeaderState(QHeaderView* header, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A state file is one short line; anything far larger is not one of ours.
  const QByteArray text = file.read(1 << 20).trimmed();
  const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty() || !header->restoreState(decoded.decoded)) {
    GlobalLog("Table header state ignored (not a header state): " + path);
    return false;
  }
  return true;
}

QSettings* BrowserSettings(QSettings* store, const QString& dataFolder, std::unique_ptr<QSettings>& holder) {
  if (store) return store;
  holder = std::make_unique<QSettings>(dataFolder + "KelmoOpen.ini", QSettings::IniFormat);
  return holder.get();
}

void SaveSortKeys(QSettings& settings, const QString& group, const QTableWidget& table) {
  const QHeaderView* header = table.horizontalHeader();
  settings.setValue(group + "/SortColumn", header->sortIndicatorSection());
  settings.setValue(group + "/SortOrder", int(header->sortIndicatorOrder()));
  settings.sync();
}

void ApplySortKeys(QSettings& settings, const QString& group, QTableWidget& table) {
  bool ok = false;
  int column = settings.value(group + "/SortColumn", 0).toInt(&ok);
  if (!ok || column < 0 || column >= table.columnCount()) column = 0;
  const int order = settings.value(group + "/SortOrder", 0).toInt(&ok);
  table.sortByColumn(column, ok && order == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool ReadSwitch(QSettings& settings, const QString& key) {
  const QString text = settings.value(key).toString().trimmed();
  return !(text.isEmpty() || text == "0" || text.compare("false", Qt::CaseInsensitive) == 0);
}

}  // namespace vl::tables
