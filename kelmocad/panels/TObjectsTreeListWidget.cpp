/*
 * Shows the object tree and the contact options under a small button bar, and keeps the options in
 * step with the document's contact computation. Edits go from a control through Contact() to the
 * document, with the panel as sender. Changes come back through OnComputeContactChanged, which
 * showEvent also calls to load the current values. The registration as listener lasts from show to
 * hide, and the destructor removes it as well.
 */
#include "TObjectsTreeListWidget.h"

#include "IxPlannerScene.h"
#include "TTreeListWidget.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The planner layout "KR" asks for, as a wizard step.
constexpr int kKRLayout = 26;

// Looks the text up at run time; callers wrap their literals in QT_TRANSLATE_NOOP because Qt's
// extraction tool cannot see a text passed in as a variable.
QString Tr(const char* text) { return QCoreApplication::translate("ObjectsTreeListWidget", text); }

TVLButton* BarButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(Tr(text));
  return button;
}

}  // namespace

TObjectsTreeListWidget::TObjectsTreeListWidget(QWidget* parent) : TToolWidget(parent, QStringLiteral("ToolWidget")) {
  setObjectName(QStringLiteral("objectsTreeListWidget"));
  BuildForm();

  // The click can only come from a shown panel, so isVisible reflects the frame's own state here.
  // BuildForm hides neither frame, so the first click on either button hides its part.
  connect(btnObjects, &QAbstractButton::clicked, this, [this] { frmObjectsTree->setVisible(!frmObjectsTree->isVisible()); });
  connect(btnComputeContacts, &QAbstractButton::clicked, this, [this] { frmContacts->setVisible(!frmContacts->isVisible()); });
  connect(btnKorvandelstrom, &QAbstractButton::clicked, this, [] {
    if (IxPlannerScene* planner = xKelmoCAD::Instance().GetPlannerScene()) planner->SetLayoutType(kKRLayout, false, true);
  });
  // The panel names itself as the sender, so it hears only the changes of others.
  connect(chkEnable, &QCheckBox::stateChanged, this, [this](int state) {
    // Qt reports 0 for unchecked and 2 for checked, so the comparison turns the state into a bool.
    // With no contact computation the edit stays in the control only.
    if (xComputeContact* contact = Contact()) contact->SetEnabled(this, state != 0);
  });
  connect(chkIntersectionsOnly, &QCheckBox::stateChanged, this, [this](int state) {
    if (xComputeContact* contact = Contact()) contact->SetIntersectionsOnly(this, state != 0);
  });
  connect(scaleSlider, &TVLSettingsSlider::valueChangedF, this, [this](double value) {
    if (xComputeContact* contact = Contact()) contact->SetDistance(this, static_cast<float>(value));
  });
}

TObjectsTreeListWidget::~TObjectsTreeListWidget() {
  // Needed for a panel destroyed while still shown: the QWidget destructor hides it too late for
  // this class's hideEvent to run.
  if (xInputMode* mode = GetInputMode()) mode->xComputeContactSource::RemoveListener(this);
}

void TObjectsTreeListWidget::BuildForm() {
  auto* column = new QVBoxLayout(this);
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(6);
  column->setContentsMargins(0, 0, 0, 0);
  column->setAlignment(Qt::AlignTop);
  // The CAD door places and sizes the panel over the view (xKelmoCAD::LayoutPanels); until then
  // its contents must not grow it over the view's corners.
  column->setSizeConstraint(QLayout::SetNoConstraint);
  resize(100, 30);

  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("frmMain"));
  // The fixed vertical policy keeps the bar at its own height, so spare room in the column does
  // not stretch it.
  bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  bar->setFrameShape(QFrame::NoFrame);
  bar->setFrameShadow(QFrame::Plain);
  bar->setLineWidth(0);
  bar->setProperty("bottomBorder", false);
  bar->setProperty("frameTransparent", true);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setObjectName(QStringLiteral("horizontalLayout"));
  barRow->setSpacing(6);
  barRow->setContentsMargins(6, 6, 6, 6);
  btnObjects = BarButton(bar, "btnObjects", QT_TRANSLATE_NOOP("ObjectsTreeListWidget", "O"));
  btnComputeContacts = BarButton(bar, "btnComputeContacts", QT_TRANSLATE_NOOP("ObjectsTreeListWidget", "C"));
  btnKorvandelstrom = BarButton(bar, "btnKorvandelstrom", QT_TRANSLATE_NOOP("ObjectsTreeListWidget", "KR"));
  barRow->addWidget(btnObjects);
  barRow->addWidget(btnComputeContacts);
  barRow->addWidget(btnKorvandelstrom);
  barRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  column->addWidget(bar);

  frmObjectsTree = new QFrame(this);
  frmObjectsTree->setObjectName(QStringLiteral("frmObjectsTree"));
  frmObjectsTree->setFrameShape(QFrame::NoFrame);
  frmObjectsTree->setFrameShadow(QFrame::Plain);
  frmObjectsTree->setLineWidth(0);
  frmObjectsTree->setProperty("frameTransparent", true);
  auto* treeColumn = new QVBoxLayout(frmObjectsTree);
  treeColumn->setObjectName(QStringLiteral("verticalLayout_3"));
  treeColumn->setSpacing(6);
  treeColumn->setContentsMargins(0, 0, 0, 0);
  lstObjectsTreeList = new TTreeListWidget(frmObjectsTree);
  lstObjectsTreeList->setObjectName(QStringLiteral("lstObjectsTreeList"));
  // With the Maximum policy the tree's size hint is its upper limit in height, so a short tree
  // does not fill the space up to kTreeMaxHeight.
  lstObjectsTreeList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  // The width given is Qt's largest widget size, which leaves it unlimited; only the height is
  // capped.
  lstObjectsTreeList->setMaximumSize(16777215, kTreeMaxHeight);
  treeColumn->addWidget(lstObjectsTreeList);
  column->addWidget(frmObjectsTree);

  frmContacts = new QFrame(this);
  frmContacts->setObjectName(QStringLiteral("frmContacts"));
  frmContacts->setProperty("frameTransparent", true);
  auto* contacts = new QVBoxLayout(frmContacts);
  contacts->setObjectName(QStringLiteral("frmContactsLayout"));
  contacts->setContentsMargins(4, 4, 4, 4);
  chkEnable = new QCheckBox(Tr(QT_TRANSLATE_NOOP("ObjectsTreeListWidget", "Enable")), frmContacts);
  chkEnable->setObjectName(QStringLiteral("chkEnable"));
  chkIntersectionsOnly = new QCheckBox(Tr(QT_TRANSLATE_NOOP("ObjectsTreeListWidget", "Intersections Only")), frmContacts);
  chkIntersectionsOnly->setObjectName(QStringLiteral("chkIntersectionsOnly"));
  contacts->addWidget(chkEnable);
  contacts->addWidget(chkIntersectionsOnly);
  scaleSlider = new TVLSettingsSlider(true);
  // This caption is looked up under a context with a leading T, unlike the texts that go through
  // Tr, so its catalogue entry must be filed there.
  scaleSlider->SetLabelText(QCoreApplication::translate("TObjectsTreeListWidget", "Scale"));
  scaleSlider->setDecimals(2);
  scaleSlider->setMinimum(0.0);
  scaleSlider->setMaximum(5.0);
  scaleSlider->setSingleStep(0.05);
  // The scale is the document's contact option, not a setting of its own.
  scaleSlider->setStored(false);
  // The slider was made without a parent; adding it to this layout makes it a child of
  // frmContacts, which then owns it.
  contacts->addWidget(scaleSlider);
  column->addWidget(frmContacts);
}

// Fetched anew on each use and not kept, so the controls act on the document that is current at
// that moment. The result is null without a document or when its contact object is of another
// type, and callers must test for it.
xComputeContact* TObjectsTreeListWidget::Contact() {
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
}

void TObjectsTreeListWidget::showEvent(QShowEvent* event) {
  // The listener is added before the values are read. Without a contact computation the controls
  // keep what they showed last.
  TToolWidget::showEvent(event);
  if (xKelmoCAD::Instance().IsCreated())
    if (xInputMode* mode = GetInputMode()) mode->xComputeContactSource::AddListener(this);
  // Not blocked: a control whose state changes writes it back (the scale to two decimals).
  if (const xComputeContact* contact = Contact())
    OnComputeContactChanged(nullptr, contact->IsEnabled(), contact->IsIntersectionsOnly(), contact->GetDistanceThreshold());
}

void TObjectsTreeListWidget::hideEvent(QHideEvent* event) {
  // Reuses the module-end handler to stop listening, so hiding and the end of the module take the
  // same path.
  OnCADModulEnd();
  TToolWidget::hideEvent(event);
}

// Does not call the base version, in line with the empty OnCADModulStart; only the contact
// registration is undone, and only while the module still exists.
void TObjectsTreeListWidget::OnCADModulEnd() {
  if (xKelmoCAD::Instance().IsCreated())
    if (xInputMode* mode = GetInputMode()) mode->xComputeContactSource::RemoveListener(this);
}

// Setting a control can write its value back to the document before the next control is set. The
// three values are passed by copy, so such a write cannot alter those still to be applied. A check
// box already in the wanted state emits no stateChanged, so nothing is written for it.
void TObjectsTreeListWidget::OnComputeContactChanged(IxComputeContactEvent*, bool enabled, bool option, float scale) {
  chkEnable->setChecked(enabled);
  chkIntersectionsOnly->setChecked(option);
  scaleSlider->setValue(double(scale));
}
