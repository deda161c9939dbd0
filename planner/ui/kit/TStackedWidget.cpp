/*
 * Builds a column of titled pages and opens or closes them on clicks. AddPage puts a title widget
 * and its page into one layout and stores both at the same position in two parallel lists; that
 * position and the arrow label go into dynamic properties of the two clickable labels. A click
 * comes back through sender() to ToggleFrom, which reads these properties to find the page and the
 * arrow. The lists are emptied together in ClearPages, so a stored position stays valid until
 * then.
 */
#include "TStackedWidget.h"

#include "ResourcePaths.h"
#include "TClickLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVariant>
#include <QVBoxLayout>

namespace {

const char* const kExpandedArrow = "treeview-arrow-down.png";
const char* const kCollapsedArrow = "treeview-arrow.png";
const char* const kUnderLineStyle = "QWidget { color: white; border-bottom: 1px solid white;}";

// Setting the pixmap also replaces the label's text, so the "2" that BuildTitle puts there
// disappears.
void SetArrow(QLabel* arrow, bool expanded) {
  if (arrow) arrow->setPixmap(QPixmap(ResourceVLFolder() + (expanded ? kExpandedArrow : kCollapsedArrow)));
}

QFont TitleFont() {
  QFont font("Segoe UI Semibold", 8);
  font.setWeight(QFont::Bold);
  return font;
}

// The vlPageTitle form on a new title widget; returns its title label, arrow label and underline.
struct PageTitle {
  TClickLabel* pageTitle;
  TClickLabel* iconLbl;
  QLabel* underLine;
};

// The title is at most 21 high: less 5 for the bottom margin and 1 for the underline, 15 remain
// for the text row. The caption, arrow text and underline style set here are initial values that
// AddPage replaces.
PageTitle BuildTitle(QWidget* title) {
  if (title->objectName().isEmpty()) title->setObjectName("vlPageTitle");
  title->setWindowTitle("Form");
  title->resize(424, 21);
  title->setMinimumHeight(20);
  title->setMaximumHeight(21);
  title->setStyleSheet("QWidget\n{\n\tcolor: white;\n\tbackground-color: transparent;\n\tborder: none;\n}");
  auto* verticalLayout = new QVBoxLayout(title);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 5);
  auto* horizontalLayout = new QHBoxLayout;
  horizontalLayout->setObjectName("horizontalLayout");
  horizontalLayout->setSpacing(0);

  auto* pageTitle = new TClickLabel(title);
  pageTitle->setObjectName("pageTitle");
  pageTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  pageTitle->setFont(TitleFont());
  pageTitle->setText("GROUPS");
  auto* iconLbl = new TClickLabel(title);
  iconLbl->setObjectName("iconLbl");
  iconLbl->setMinimumWidth(16);
  iconLbl->setMaximumWidth(16);
  iconLbl->setText("2");
  horizontalLayout->addWidget(pageTitle);
  horizontalLayout->addWidget(iconLbl);
  verticalLayout->addLayout(horizontalLayout);

  auto* underLine = new QLabel(title);
  underLine->setObjectName("underLine");
  underLine->setFixedHeight(1);
  underLine->setStyleSheet("border-bottom: 1px solid blue;\n");
  verticalLayout->addWidget(underLine);
  return {pageTitle, iconLbl, underLine};
}

}  // namespace

TStackedWidget::TStackedWidget(QWidget* parent) : QWidget(parent) { BuildForm(); }

TStackedWidget::~TStackedWidget() = default;

void TStackedWidget::BuildForm() {
  if (objectName().isEmpty()) setObjectName("vlStackedWidget");
  setWindowTitle("Form");
  resize(400, 300);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* verticalLayout_2 = new QVBoxLayout(this);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  verticalLayout_2->setSpacing(0);
  auto* verticalLayout = new QVBoxLayout;
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setContentsMargins(-1, -1, -1, 0);
  contentPnl = new QWidget(this);
  contentPnl->setObjectName("contentPnl");
  contentPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  contentPnl->setMinimumHeight(20);
  // AddPage adds titles and pages to this layout, which makes them children of contentPnl whatever
  // parent they had before.
  contentLayout = new QVBoxLayout(contentPnl);
  contentLayout->setObjectName("verticalLayout_4");
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(5);
  auto* verticalLayout_3 = new QVBoxLayout;
  verticalLayout_3->setObjectName("verticalLayout_3");
  verticalLayout_3->setSpacing(5);
  contentLayout->addLayout(verticalLayout_3);
  verticalLayout->addWidget(contentPnl);
  // Keeps the pages at the top.
  verticalLayout->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
  verticalLayout_2->addLayout(verticalLayout);
}

void TStackedWidget::AddPage(const QString& title, QWidget* page, bool showTitle) {
  auto* titleWidget = new QWidget(this);
  const PageTitle parts = BuildTitle(titleWidget);
  for (TClickLabel* label : {parts.pageTitle, parts.iconLbl})
    connect(label, &TClickLabel::clicked, this, &TStackedWidget::pageTitleClicked);
  parts.pageTitle->setText(title);

  // Must be read before the append below; afterwards the list is not empty and no page would start
  // open.
  const bool first = pages.isEmpty();
  SetArrow(parts.iconLbl, first);
  pages.append(page);
  titles.append(titleWidget);

  const int index = static_cast<int>(pages.size()) - 1;
  for (QLabel* label : {parts.iconLbl, parts.pageTitle}) {
    label->setProperty("index", index);
    // Both labels carry the arrow label, so a click on the title text turns the same arrow as a
    // click on the arrow itself.
    label->setProperty("icon", QVariant::fromValue<QObject*>(parts.iconLbl));
  }
  contentLayout->addWidget(titleWidget);
  if (page) contentLayout->addWidget(page);
  // Shown or hidden explicitly, once in their panel: a widget added to a list already on screen
  // is otherwise shown only later, and the clicks go by these states.
  if (page) page->setVisible(first);
  titleWidget->setVisible(showTitle);
  parts.underLine->setStyleSheet(kUnderLineStyle);
  emit updateHeight();
}

// Deleting a widget also takes it out of its layout and its parent; for a null page the delete
// does nothing. With the lists empty, the next page added gets index 0 and starts open.
void TStackedWidget::ClearPages() {
  for (int i = static_cast<int>(pages.size()) - 1; i >= 0; --i) delete pages[i];
  for (int i = static_cast<int>(titles.size()) - 1; i >= 0; --i) delete titles[i];
  pages.clear();
  titles.clear();
}

// sender() is null when this is called directly instead of through a signal, and ToggleFrom then
// does nothing.
void TStackedWidget::pageTitleClicked() { ToggleFrom(sender()); }

void TStackedWidget::ToggleFrom(QObject* label) {
  if (!label) return;
  const int index = label->property("index").toInt();
  auto* arrow = qobject_cast<QLabel*>(label->property("icon").value<QObject*>());
  QWidget* page = pages.value(index);
  if (!page) return;
  // Whether a page is open, not whether it is on screen: the list may not be shown yet.
  const bool open = !page->isHidden();
  bool otherOpen = false;
  // With pages 0 and 1 and only 0 open, a click on 1 opens it, a click on 0 then closes 0, and
  // another click on 1 changes nothing because no other page is open.
  for (QWidget* other : pages) otherOpen = otherOpen || (other && other != page && !other->isHidden());
  if (open && !otherOpen) return;  // the last open page stays open
  page->setVisible(!open);
  SetArrow(arrow, !open);
  // Directly connected slots run here and already find the page's new state.
  emit updateHeight();
  page->updateGeometry();
  update();
}
