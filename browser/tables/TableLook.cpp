#include "TableLook.h"

#include "ResourcePaths.h"
#include "TSimpleLogger.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSaveFile>
#include <QSettings>
#include <QTableWidget>
#include <QVariant>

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

namespace {

// The section style's right margin, the sort arrow beside it and the style's own text margins.
constexpr int kSectionRoom = 30;
// The sections a fit took out of stretching, kept on the header between fits.
const char* const kWidenedProperty = "vlWidenedSections";
const char* const kKeeperProperty = "vlHeaderTextKeeper";

int TextWidth(const QHeaderView* header, int section) {
  const QString text = header->model()->headerData(section, header->orientation()).toString();
  return QFontMetrics(header->font()).horizontalAdvance(text) + kSectionRoom;
}

void FitHeaderTexts(QHeaderView* header) {
  if (!header->model()) return;
  QList<int> widened;
  for (const QVariant& v : header->property(kWidenedProperty).toList()) widened << v.toInt();
  // The sections that stretch (or did before a fit widened them) share what the others leave.
  QList<int> sharing;
  int others = 0;
  for (int section = 0; section < header->count(); ++section) {
    if (header->isSectionHidden(section)) continue;
    const QHeaderView::ResizeMode mode = header->sectionResizeMode(section);
    if (mode == QHeaderView::Stretch || widened.contains(section)) {
      sharing << section;
      continue;
    }
    // Qt shrinks no fixed section below its text: it is widened once and stays so.
    if (mode == QHeaderView::Fixed && header->sectionSize(section) < TextWidth(header, section))
      header->resizeSection(section, TextWidth(header, section));
    others += header->sectionSize(section);
  }
  // A sharing section whose share is narrower than its text takes its text's width and leaves the
  // others less to share, until every remaining share holds its text.
  QList<int> kept;
  bool changed = true;
  while (changed) {
    changed = false;
    int taken = others;
    for (int section : kept) taken += TextWidth(header, section);
    const int remaining = sharing.size() - kept.size();
    if (remaining <= 0) break;
    const int share = (header->width() - taken) / remaining;
    for (int section : sharing) {
      if (kept.contains(section) || share >= TextWidth(header, section)) continue;
      kept << section;
      changed = true;
    }
  }
  QVariantList stored;
  for (int section : sharing) {
    if (kept.contains(section)) {
      // Qt shrinks stretched sections below any minimum: this one stops stretching and the table
      // scrolls instead.
      header->setSectionResizeMode(section, QHeaderView::Interactive);
      header->resizeSection(section, TextWidth(header, section));
      stored << section;
    } else if (header->sectionResizeMode(section) != QHeaderView::Stretch) {
      header->setSectionResizeMode(section, QHeaderView::Stretch);
    }
  }
  header->setProperty(kWidenedProperty, stored);
}

// Fits the header again whenever its width changes.
class HeaderTextKeeper : public QObject {
 public:
  explicit HeaderTextKeeper(QHeaderView* header) : QObject(header) { header->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) FitHeaderTexts(static_cast<QHeaderView*>(watched));
    return false;
  }
};

}  // namespace

void KeepHeaderTextsWhole(QHeaderView* header) {
  if (!header || !header->model()) return;
  FitHeaderTexts(header);
  // One keeper a header, however often the header is fitted.
  if (header->property(kKeeperProperty).toBool()) return;
  header->setProperty(kKeeperProperty, true);
  new HeaderTextKeeper(header);
}

bool SaveHeaderState(const QHeaderView* header, const QString& path) {
  // A section the fit took out of stretching is stored stretching, as it was designed: the next
  // start fits it to its own window again.
  QByteArray state;
  {
    auto* fitted = const_cast<QHeaderView*>(header);
    const QVariantList widened = header->property(kWidenedProperty).toList();
    QList<int> sizes;
    for (const QVariant& v : widened) {
      sizes << header->sectionSize(v.toInt());
      fitted->setSectionResizeMode(v.toInt(), QHeaderView::Stretch);
    }
    state = header->saveState();
    for (int i = 0; i < widened.size(); ++i) {
      fitted->setSectionResizeMode(widened[i].toInt(), QHeaderView::Interactive);
      fitted->resizeSection(widened[i].toInt(), sizes[i]);
    }
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(state.toBase64()) < 0 || !file.commit()) {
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
