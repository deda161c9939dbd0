/*
 * Shows controls for the parameters of the current tool, which it finds by searching each
 * parameter object's meta-object for methods named by a fixed pattern. Rebuild clears the panel,
 * asks the document for pairs of title and parameter object, and makes title frames, sliders,
 * switches, buttons and hints from them. Controls are built only while the widget is visible:
 * hiding clears them and showing builds them anew. The controls vector holds them in layout order,
 * and Clear works from it.
 */
#include "TActiveToolWidget.h"

#include "ITToolSlider.h"
#include "TToolButton.h"
#include "TToolSlider.h"
#include "TToolSwitcher.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xParamHints.h"
#include "xWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMetaMethod>
#include <QRegExp>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A group title that wraps when it is wider than the side column, and asks its layout for the
// height of the lines it wraps into: the panels above it lay out by their size hints, which
// would otherwise keep one line and cut the second.
class WrappingTitle : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    const int needed = heightForWidth(width());
    // The minimum is set only when it differs, so the layout pass it causes does not start another
    // once the height has settled. A label without word wrap has no height for a width and is left
    // alone.
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
  }
};

// Adds the method's index and name when the meta-object has that exact signature. A missing method
// is skipped without leaving a gap, so the length of the finished list tells whether the set is
// complete. The signature is normalized first because the lookup compares text exactly.
void Append(TParameterMethodList& list, const QMetaObject* meta, const QString& signature) {
  const QByteArray normalized = QMetaObject::normalizedSignature(signature.toLatin1().constData());
  const int index = meta->indexOfMethod(normalized.constData());
  if (index < 0) return;
  list.append({index, QString::fromLatin1(meta->method(index).name())});
}

}  // namespace

TActiveToolWidget::TActiveToolWidget(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ActiveToolWidget"));
  resize(316, 368);
  itemsLayout = new QVBoxLayout(this);
  itemsLayout->setObjectName(QStringLiteral("frmItemsLayout"));
  itemsLayout->setSpacing(6);
  itemsLayout->setContentsMargins(0, 0, 0, 0);
  setWindowTitle(QCoreApplication::translate("ActiveToolWidget", "Form"));
  xKelmoCAD::Instance().xKelmoCADModulEventSource::AddListener(this);
  Listen(true);
  Rebuild();
}

TActiveToolWidget::~TActiveToolWidget() {
  // Both event sources are left before the controls go, so that neither keeps a pointer to a
  // destroyed widget.
  xKelmoCAD::Instance().xKelmoCADModulEventSource::RemoveListener(this);
  Listen(false);
  Clear();
}

// Without an input mode nothing is registered and listening becomes false; the module's start
// tries again. A removal is made only when an earlier call did register.
void TActiveToolWidget::Listen(bool on) {
  xInputMode* mode = GetInputMode();
  if (on && mode) mode->xToolChangeEventSource::AddListener(this);
  if (!on && mode && listening) mode->xToolChangeEventSource::RemoveListener(this);
  listening = on && mode;
}

void TActiveToolWidget::OnCADModulStart() {
  Listen(true);
  Rebuild();
}

void TActiveToolWidget::OnCADModulEnd() {
  Listen(false);
  Clear();
}

void TActiveToolWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Rebuild();
}

void TActiveToolWidget::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Clear();
}

// Answers true when the tool has parameter pairs, even if none of them yields a control. Once past
// the visibility test the old controls are gone, whatever the answer.
bool TActiveToolWidget::Rebuild() {
  if (!isVisible()) return false;
  Clear();
  if (!GetDocument()) return false;
  xInputMode* mode = GetInputMode();
  const int tool = mode ? mode->GetToolId() : 0;
  // An empty toolIds admits every tool. With 3 and 5 in it, tool 4 leaves the panel empty.
  if (!toolIds.empty() && std::find(toolIds.begin(), toolIds.end(), tool) == toolIds.end()) return false;
  const xWidget::ParameterList pairs = xDocument::GetToolParameters();
  if (pairs.empty()) return false;
  for (const auto& [title, params] : pairs) {
    // A group without a title, or titled Append, gets no frame, so its controls follow directly
    // below those of the group before.
    if (!title.isEmpty() && title != QLatin1String("Append")) AddTitleFrame(title);
    BuildParameterControls(params);
  }
  for (QWidget* control : controls) itemsLayout->addWidget(control);
  return true;
}

void TActiveToolWidget::Clear() {
  for (QWidget* control : controls) {
    itemsLayout->removeWidget(control);
    // The control may be inside its own signal right now (see the header): cut it off from its
    // parameter object and from its own receivers, hide it and let the event loop delete it.
    QObject::disconnect(control, nullptr, nullptr, nullptr);
    control->blockSignals(true);
    // Title frames are not tied to a parameter object and give null here.
    if (auto* params = control->property("vlParams").value<QObject*>()) QObject::disconnect(params, nullptr, control, nullptr);
    control->hide();
    control->deleteLater();
  }
  controls.clear();
}

void TActiveToolWidget::AddTitleFrame(const QString& title) {
  auto* frame = new QFrame(this);
  controls.push_back(frame);
  frame->setProperty("bottomBorder", true);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Plain);
  frame->setLineWidth(0);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* box = new QVBoxLayout(frame);
  box->setSpacing(0);
  box->setContentsMargins(0, 0, 0, 10);
  auto* label = new WrappingTitle(title, frame);
  label->setProperty("mainFrameTitle", true);
  // A tool's title may be wider than the side column ("Free Transform Objects By Type").
  label->setWordWrap(true);
  box->addWidget(label);
}

// For x "Radius" and type "double" this looks for GetRadiusValue(), SetRadius(double),
// NotifyRadiusChanged() and so on, 13 in all. Without the Min, Max, Step, Pressed and Released
// methods 8 remain, the count BuildParameterControls asks of a switch.
TParameterMethodList TActiveToolWidget::ValueMethods(const QMetaObject* meta, const QString& x, const char* type) {
  TParameterMethodList list;
  const QString t = QString::fromLatin1(type);
  for (const QString& signature :
       {"Get" + x + "Value()", "Set" + x + "(" + t + ")", "Notify" + x + "Changed()", "Get" + x + "Label()",
        "Get" + x + "Min()", "Get" + x + "Max()", "Get" + x + "Step()", "Set" + x + "Pressed()",
        "Set" + x + "Released()", "Get" + x + "Visible()", "Notify" + x + "VisibleChanged()",
        "Get" + x + "Enable()", "Notify" + x + "EnableChanged()"})
    Append(list, meta, signature);
  return list;
}

TParameterMethodList TActiveToolWidget::ActionMethods(const QMetaObject* meta, const QString& x) {
  TParameterMethodList list;
  for (const QString& signature :
       {"Invoke" + x + "()", "GetInvoke" + x + "Label()", "Get" + x + "State()", "Notify" + x + "StateChanged()",
        "Get" + x + "Visible()", "Notify" + x + "VisibleChanged()", "Get" + x + "Enable()",
        "Notify" + x + "EnableChanged()"})
    Append(list, meta, signature);
  return list;
}

void TActiveToolWidget::BuildParameterControls(QObject* params) {
  if (!params) return;
  const QMetaObject* meta = params->metaObject();
  const QRegExp actionPattern(QStringLiteral("\\bGetInvoke.*Label\\b"), Qt::CaseSensitive, QRegExp::RegExp);
  const QRegExp valuePattern(QStringLiteral("\\bGet.*Value\\b"), Qt::CaseSensitive, QRegExp::RegExp);
  std::vector<QString> actions;
  std::vector<std::pair<QString, int>> values;
  // Inherited methods have the lower indices, so a base class's parameters come before those of
  // the derived class.
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    const QString name = QString::fromLatin1(method.name());
    // The cuts strip the fixed parts of the name: 9 letters of GetInvoke and 5 of Label turn
    // GetInvokeApplyLabel into Apply, and 3 of Get and 5 of Value turn GetRadiusValue into Radius.
    if (actionPattern.indexIn(name, 0) >= 0)
      actions.push_back(name.mid(9, name.size() - 14));
    else if (valuePattern.indexIn(name, 0) >= 0)
      values.emplace_back(name.mid(3, name.size() - 8), method.returnType());
  }
  // Notes the parameter object on the control, where Clear looks it up to cut the connections.
  const auto keep = [this, params](QWidget* control) {
    control->setProperty("vlParams", QVariant::fromValue<QObject*>(params));
    controls.push_back(control);
  };
  for (const auto& [x, type] : values) {
    const char* typeName = QMetaType::typeName(type);
    TParameterMethodList methods = ValueMethods(meta, x, typeName ? typeName : "");
    ITToolSlider* slider = nullptr;
    // A number needs the complete set: with one method missing, or with a type other than these
    // three, it gets no control.
    if (methods.size() == 13) {
      if (type == QMetaType::Int) slider = new TToolSlider<int>(params, x, type, methods, false, this);
      else if (type == QMetaType::Double) slider = new TToolSlider<double>(params, x, type, methods, true, this);
      else if (type == QMetaType::Float) slider = new TToolSlider<float>(params, x, type, methods, true, this);
      if (slider) {
        // Takes over the parameter's present visibility, since the change signal reports only
        // later changes.
        slider->OnParameterVisibleChanged();
        keep(slider);
      }
    } else if (methods.size() == 8 && type == QMetaType::Bool) {
      keep(new TToolSwitcher(params, x, std::move(methods), this));
    }
  }
  // Buttons come below all sliders and switches of the object, wherever their methods are
  // declared, and need no full set of methods.
  for (const QString& x : actions) keep(new TToolButton(params, x, ActionMethods(meta, x), this));
  const QString hint = vl::cad::ParamsHint(params);
  if (!hint.isEmpty()) {
    auto* label = new WrappingTitle(hint, this);
    label->setObjectName(QStringLiteral("lblToolHint"));
    label->setWordWrap(true);
    keep(label);
  }
}
