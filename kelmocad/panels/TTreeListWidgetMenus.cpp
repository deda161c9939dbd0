// TTreeListWidget: the object menu and the group menu, and which of their entries a row offers.

#include "TTreeListWidget.h"

#include "MenuActions.h"
#include "TTreeListWidgetItem.h"
#include "xCADRuntime.h"
#include "xUnarrangedObjectsGroup.h"
#include "xVisualObject.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TTreeListWidget", text); }

// Implants, abutments and marker scans are not exported as meshes.
bool IsExportable(int kind) { return kind != 51 && kind != 52 && kind != 53; }

}  // namespace

// The kept entry pointers are used unchecked by OnShowContextMenu, so this has to run before the
// first context menu request. The entries carry no row of their own: their slots work on the
// context row set just before the menu opens.
void TTreeListWidget::BuildMenus() {
  // The planner's dark look, which the submenus take over from their menu.
  objectMenu = std::make_unique<QMenu>();
  objectMenu->setStyleSheet(DarkMenuStyleSheet());
  QMenu* menu = objectMenu.get();
  connect(menu->addAction(Tr("Toggle Transparency")), &QAction::triggered, this, &TTreeListWidget::OnToggleTransparency);
  connect(menu->addAction(Tr("Toggle Visibility")), &QAction::triggered, this, &TTreeListWidget::OnToggleVisibility);
  menu->addSeparator();
  QMenu* transparency = menu->addMenu(Tr("Transparency"));
  // These are transparencies, while the undo record takes an opacity: "80%" passes 0.8 and
  // SetTransparency records 1.0 - 0.8 = 0.2.
  const struct {
    const char* text;
    double value;
  } levels[] = {{"0%", 0.0}, {"50%", 0.5}, {"80%", 0.8}, {"100%", 1.0}};
  for (const auto& level : levels) {
    // Captured by value, because the action fires long after this function and its table are gone.
    const double value = level.value;
    connect(transparency->addAction(Tr(level.text)), &QAction::triggered, this, [this, value] { SetTransparency(value); });
  }
  QMenu* representation = menu->addMenu(Tr("Representation"));
  const char* const styles[] = {"Shading", "Flat", "Wireframe"};
  // The position in the table is the number SetRepresentation casts to TRepresentation, so
  // "Wireframe" sends 2. Reordering the texts would change what they do, and a fourth would be
  // refused by its 0 to 2 check.
  for (int style = 0; style < 3; ++style)
    connect(representation->addAction(Tr(styles[style])), &QAction::triggered, this, [this, style] { SetRepresentation(style); });
  menu->addSeparator();
  connect(menu->addAction(Tr("Change Color")), &QAction::triggered, this, &TTreeListWidget::OnChangeColor);
  menu->addSeparator();
  objectRename = menu->addAction(Tr("Rename"));
  connect(objectRename, &QAction::triggered, this, &TTreeListWidget::OnRename);
  objectRemove = menu->addAction(Tr("Remove"));
  connect(objectRemove, &QAction::triggered, this, &TTreeListWidget::OnRemove);
  menu->addSeparator();
  objectExportStl = menu->addAction(Tr("Export To STL"));
  connect(objectExportStl, &QAction::triggered, this, [this] { ExportToStl(false); });
  objectExportNesting = menu->addAction(Tr("Export To Nesting"));
  connect(objectExportNesting, &QAction::triggered, this, [this] { ExportToStl(true); });

  groupMenu = std::make_unique<QMenu>();
  menu = groupMenu.get();
  groupMenu->setStyleSheet(DarkMenuStyleSheet());
  groupRemove = menu->addAction(Tr("Remove"));
  connect(groupRemove, &QAction::triggered, this, &TTreeListWidget::OnRemove);
  menu->addSeparator();
  connect(menu->addAction(Tr("Export To STL")), &QAction::triggered, this, [this] { ExportToStl(false); });
  connect(menu->addAction(Tr("Export To Nesting")), &QAction::triggered, this, [this] { ExportToStl(true); });
  connect(menu->addAction(Tr("Export To Planner")), &QAction::triggered, this, &TTreeListWidget::ExportToPlanner);
}

void TTreeListWidget::OnShowContextMenu(QPoint position) {
  if (!GetDocument() || !model) return;
  const QModelIndex index = indexAt(position);
  auto* row = index.isValid() ? static_cast<TTreeListWidgetItem*>(model->itemFromIndex(index)) : nullptr;
  // Set before any menu opens, since popup returns at once and the slots read the context row
  // later. A click below the rows sets null here and shows no menu.
  SetContextRow(row);
  if (!row) return;
  const QPoint global = viewport()->mapToGlobal(position);
  if (const xVisualObject* object = row->GetObject()) {
    const bool exportable = IsExportable(object->GetKind());
    // One menu serves all object rows, so visibility is set on each opening; otherwise the state
    // left by the previous row would remain.
    objectExportStl->setVisible(exportable);
    objectExportNesting->setVisible(exportable);
    // A row without a group also counts as not imported. Renaming depends on this alone, while
    // removal needs removeAllowed too, which OnRemove checks again.
    const bool imported = dynamic_cast<const xUnarrangedObjectsGroup*>(row->GetGroup()) != nullptr;
    objectRemove->setVisible(imported && removeAllowed);
    objectRename->setVisible(imported);
    objectMenu->popup(global);
  } else {
    // The export entries stay for every heading, as ExportToStl drops unsuitable kinds itself and
    // says so when nothing is left.
    groupRemove->setVisible(removeAllowed);
    groupMenu->popup(global);
  }
}
