/*
 * Provides the tool panels' style sheet and the base class that keeps a panel's buttons in step
 * with the input mode. Listening has two levels: the constructors join the CAD module's events,
 * and the module's start joins the input mode's tool changes; the destructor leaves both. A click
 * only asks the input mode for a tool, and the check marks are set when the mode reports the
 * change, so they also follow switches made elsewhere.
 */
#include "TToolWidget.h"

#include "CADWizardPanel.h"
#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

QString ToolPanelStyleSheet(const QString& appFolder) {
  QString folder = appFolder;
  // Backslashes are doubled before quotes are escaped. In the other order the backslash put before
  // a quote would itself be doubled, and the quote would end the url() string early.
  folder.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
  const QString icons = folder + QStringLiteral("/../Resources/icons/");
  // Gives a complete quoted value, such as url("<folder>/../Resources/icons/checkbox_icon.png"),
  // to be put between the literal pieces below.
  const auto image = [&icons](const char* name) { return QStringLiteral("url(\"") + icons + QLatin1String(name) + "\")"; };
  return QStringLiteral(
             "QToolButton{ height: 20px; }"
             "QFrame[bottomBorder=true]{ border-bottom: 1px solid #ff8c3c; padding-bottom: 2px; }"
             "QLabel[mainFrameTitle=true]{ color: #ff8c3c; background-color: transparent; }"
             "QLabel[mainFrameTitle=true]{ color: #ffffff; background-color: transparent; }"
             "QListWidget{ background-color: #000000; border: 1px solid #ff8c3c; color: #ffffff; }"
             "QListWidget::item{ height: 20px; }"
             "QListWidget::item:selected{ background-color: #464646; color: #ffffff; }"
             "QListWidget::item:hover{ background-color: #646464; color: #ffffff; }"
             "QTreeWidget{ background-color: #000000; border: none; color: #ffffff;}"
             "QTreeWidget::item{ font-size: 10px; height: 20px; }"
             "QTreeWidget::item:selected{ background-color: #464646; color: #ffffff; }"
             "QTreeWidget::item:hover{ background-color: #646464; color: #ffffff; }"
             "QTreeView::branch:has-children:!has-siblings:closed, QTreeView::branch:closed:has-children:has-siblings"
             "{ border-image: none; image: ") +
         image("close_icon_three.png") +
         QStringLiteral(
             "; }QTreeView::branch:has-children:!has-siblings:open, QTreeView::branch:open:has-children:has-siblings"
             "{ border-image: none; image: ") +
         image("open_icon_three.png") + QStringLiteral("; }QTreeView::indicator:unchecked{ image: ") +
         image("unchecked_icon_three.png") + QStringLiteral("; }QTreeView::indicator:checked{ image: ") +
         image("checked_icon_three.png") + QStringLiteral("; }QTreeView::indicator:indeterminate{ image: ") +
         image("indeterminate_icon_three.png") +
         QStringLiteral(
             "; }QCheckBox{ background: transparent; border: none; }"
             "QCheckBox::indicator{ width: 9px; height: 9px; border: 1px solid #ff8c3c; }"
             "QCheckBox::indicator:checked{ image: ") +
         image("checkbox_icon.png") +
         QStringLiteral(
             "; }QCheckBox::indicator:unchecked{ image: none; }QCheckBox::indicator:hover{ border: 1px solid #ffffff; }"
             "QRadioButton::indicator { width: 16px; height: 16px; background-image: ") +
         image("state0_icon_list.png") + QStringLiteral("; }QRadioButton::indicator:checked { background-image: ") +
         image("state1_icon_list.png") +
         QStringLiteral(
             "; }QMenu{ background-color: rgb(0, 0, 0); color: rgb(255, 255, 255); margin: 2px; }"
             "QMenu::item{ background-color: transparent; padding: 2px 25px 2px 28px; border: 1px solid transparent; }"
             "QMenu::item:selected{ background-color: #646464; }"
             "QMenu::separator{ background-color: #ff8c3c; margin-left: 0px; margin-right: 0px; height: 1px; }"
             "QFrame[frameTransparent=true]{ background-color: rgba(0, 0, 0, 100%); }");
}

TToolWidget::TToolWidget(QWidget* parent, int id, const char* className, const char* text, bool activeToolPanel)
    : QWidget(parent), toolId(id), title(QCoreApplication::translate(className, text)) {
  titleLabel = vl::cad::BuildWizardPanel(this, className, text, activeToolPanel);
  Listen();
  setStyleSheet(ToolPanelStyleSheet(QCoreApplication::applicationDirPath()));
}

// Panels made this way keep tool id 0 and a null title label; the title is available as text only.
TToolWidget::TToolWidget(QWidget* parent, const QString& text) : QWidget(parent), title(text) {
  Listen();
  setStyleSheet(ToolPanelStyleSheet(QCoreApplication::applicationDirPath()));
}

void TToolWidget::Listen() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  // The qualified name states which of the object's event sources is meant; tool changes come from
  // the input mode instead.
  cad.xKelmoCADModulEventSource::AddListener(this);
  // A panel made while the module runs has missed its start: it follows the tools from now on.
  if (cad.IsCreated()) OnCADModulStart();
}

// Both listener lists hold a plain pointer to this panel, so it must leave them before it is gone.
// Called from a destructor, OnCADModulEnd resolves to this class's version, whatever a derived
// class overrides.
TToolWidget::~TToolWidget() {
  xKelmoCAD::Instance().xKelmoCADModulEventSource::RemoveListener(this);
  OnCADModulEnd();
}

void TToolWidget::SetToolButtons(ToolButtons buttons) {
  toolButtons = std::move(buttons);
  // The id is copied into the handler, so a click does not depend on the list entry. Null buttons
  // are allowed and skipped, here and in OnToolChanged.
  for (const auto& [button, id] : toolButtons)
    if (button) connect(button, &QAbstractButton::clicked, this, [this, id = id] { ToolButtonClicked(id); });
}

void TToolWidget::ToolButtonClicked(int id) {
  xInputMode* mode = GetInputMode();
  if (!GetDocument() || !mode) return;
  // Tool 0 means none. With tool 12 running, the button of 12 sends 0 and the button of 15 sends
  // 15.
  mode->SetTool(mode->GetToolId() == id ? 0 : id);
}

void TToolWidget::OnCADModulStart() {
  // Listen and the module's start event can both get here; the flag prevents joining twice. If
  // there is no input mode yet it stays false, so a later start can still join.
  if (listening) return;
  if (xInputMode* mode = GetInputMode()) {
    mode->xToolChangeEventSource::AddListener(this);
    listening = true;
  }
}

// Also runs for a panel that never joined, or when the input mode is already gone. The flag is
// cleared in each case, so the next start joins afresh.
void TToolWidget::OnCADModulEnd() {
  xInputMode* mode = GetInputMode();
  if (mode && listening) mode->xToolChangeEventSource::RemoveListener(this);
  listening = false;
}

void TToolWidget::OnToolChanged(IxToolChangeEvent*, int tool, int) {
  for (const auto& [button, id] : toolButtons)
    if (button) button->setChecked(id == tool);
}
