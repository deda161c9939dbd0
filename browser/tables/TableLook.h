#pragma once
// What the series and projects tables share: their dark row menus, header and scroll-bar looks,
// the header state files in the data folder and the browser's KelmoOpen.ini sort keys.

#include <QString>

#include <memory>

class QHeaderView;
class QSettings;
class QTableWidget;

namespace vl::tables {

// Style sheet of a row's export menu and of the tables' context menus.
QString RowMenuStyleSheet();
// The header look: white bottom line, transparent background, the sort arrows of the kit folder.
QString HeaderStyleSheet(bool withoutRightBorder);
// The thin dark vertical scroll bar of the tables.
QString ScrollBarStyleSheet();
// A header set up the tables' way: movable, 20 pixels high, no highlight, left-aligned.
void SetupHeader(QHeaderView* header);

// Stretched sections share what the other columns leave and fixed ones keep a designed width, so
// either can be narrower than its header text; such a section takes its text's width (with room
// for the section's margin and sort arrow), and a stretched one stops stretching.  The header is
// fitted again whenever its width changes: a section that stopped stretching stretches again once
// its share holds its text.  Call once the header is laid out.
void KeepHeaderTextsWhole(QHeaderView* header);

// Writes the header's saveState() as one line of Base64 to `path`, replacing the file; false
// (and a log line) when the file cannot be written.
bool SaveHeaderState(const QHeaderView* header, const QString& path);
// Restores a header state written by SaveHeaderState.  A missing file is the first start and is
// quiet; a file that is not such a state leaves the header as it is, with a log line.  True when
// a state was restored.
bool RestoreHeaderState(QHeaderView* header, const QString& path);

// The browser's own settings store: `store` when the owner gave one, otherwise a store opened on
// KelmoOpen.ini in `dataFolder` (held by `holder` for the caller's scope).
QSettings* BrowserSettings(QSettings* store, const QString& dataFolder, std::unique_ptr<QSettings>& holder);
// Sort keys "<group>/SortColumn" and "<group>/SortOrder" (0 ascending, 1 descending).
void SaveSortKeys(QSettings& settings, const QString& group, const QTableWidget& table);
void ApplySortKeys(QSettings& settings, const QString& group, QTableWidget& table);
// A stored switch: off when empty, "0" or "false", on otherwise.
bool ReadSwitch(QSettings& settings, const QString& key);

}  // namespace vl::tables
