// The form of the tooth selection dialog: its widgets with their names, sizes, styles and texts,
// and the place it leaves for the tooth chart.

#include "TToothSelectionForm.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"
#include "TestSupport.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Qt's own upper limit for a widget's size (2^24 - 1), which a widget reports while no maximum has
// been set.
constexpr int kMax = 16777215;
// A layout value the form leaves at its default.
constexpr int kDefault = -1;

// Answers every text of one context with a copy behind a mark.
class MarkingTranslator : public QTranslator {
 public:
  MarkingTranslator(const char* context, const QString& mark) : context(context), mark(mark) {}
  QString translate(const char* ctx, const char* text, const char*, int) const override {
    // The null string for a foreign context makes Qt go on to the next translator and, after the
    // last, to the source text.
    return QByteArray(ctx) == context ? mark + QString::fromUtf8(text) : QString();
  }
  // A translator with no file loaded counts as empty; this one answers from code, so it has to say
  // otherwise.
  bool isEmpty() const override { return false; }

 private:
  QByteArray context;
  QString mark;
};

struct Margins {
  int left, top, right, bottom;
};

// Checks one layout's name, spacing, margins and items in order. kDefault skips the check for the
// spacing and the bottom margin only. A failed ASSERT leaves just this helper; the calling test
// carries on.
void ExpectLayout(QLayout* layout, int spacing, Margins margins,
                  const std::vector<QLayoutItem*>& expectedItems, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->objectName(), name);
  if (spacing != kDefault) {
    EXPECT_EQ(layout->spacing(), spacing);
  }
  const QMargins m = layout->contentsMargins();
  EXPECT_EQ(m.left(), margins.left);
  EXPECT_EQ(m.top(), margins.top);
  EXPECT_EQ(m.right(), margins.right);
  if (margins.bottom != kDefault) {
    EXPECT_EQ(m.bottom(), margins.bottom);
  }
  // Has to stop here on a mismatch, because the loop indexes expectedItems by the layout's own
  // count.
  ASSERT_EQ(layout->count(), static_cast<int>(expectedItems.size()));
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    QLayoutItem* expected = expectedItems[static_cast<size_t>(i)];
    // Widgets are found through their layout items, layouts are items themselves.
    if (item->widget()) {
      EXPECT_EQ(item->widget(), expected->widget()) << "item " << i;
    } else {
      EXPECT_EQ(item->layout(), expected->layout()) << "item " << i;
    }
  }
}

class ToothSelectionForm : public ::testing::Test {
 protected:
  ToothSelectionForm() { form.setupUi(&dialog); }

  // Made first, so the dialog finds the application.
  struct App {
    // Members are constructed in declaration order, and a QDialog may only be created once the
    // application object exists.
    App() { vltest::App(); }
  } app;
  QDialog dialog;
  TToothSelectionForm form;
};

TEST_F(ToothSelectionForm, BuildsTheWidgetsWithTheirNamesSizesStylesAndTexts) {
  EXPECT_EQ(dialog.objectName(), "vlToothSelectionDlg");
  EXPECT_EQ(dialog.size(), QSize(260, 487));
  EXPECT_EQ(dialog.styleSheet(),
            "QWidget\n{\n\tcolor: white;\n\tbackground-color: rgba(0, 0, 0, 92%);\n}");
  EXPECT_EQ(dialog.windowTitle(), "Tooth Library");

  const struct {
    QWidget* widget;
    const char* name;
    QSize minimum;
    QSize maximum;
    const char* styleSheet;  // null: the kit buttons' own sheet
    const char* text;
  } widgets[] = {
      {form.label, "label", QSize(0, 0), QSize(kMax, kMax), "", "IDENTIFY TOOTH"},
      {form.label_2, "label_2", QSize(0, 1), QSize(kMax, 1), "border-top: 1px solid white;", ""},
      {form.toothSelectionWidget, "toothSelectionWidget", QSize(0, 400), QSize(kMax, 400), "",
       nullptr},
      {form.cancelButton, "cancelButton", QSize(0, 32), QSize(kMax, 32), nullptr, "Cancel"},
      {form.okButton, "okButton", QSize(0, 32), QSize(kMax, 32), nullptr, "OK"},
  };
  // A widget that is neither a QLabel nor a TVLButton yields null from both casts below, so its
  // text is not compared.
  for (const auto& w : widgets) {
    SCOPED_TRACE(w.name);
    ASSERT_NE(w.widget, nullptr);
    EXPECT_EQ(w.widget->objectName(), w.name);
    EXPECT_EQ(w.widget->parentWidget(), &dialog);
    EXPECT_EQ(w.widget->minimumSize(), w.minimum);
    EXPECT_EQ(w.widget->maximumSize(), w.maximum);
    EXPECT_EQ(w.widget->styleSheet(),
              w.styleSheet ? QString(w.styleSheet) : TVLButton::KitStyleSheet());
    if (auto* label = qobject_cast<QLabel*>(w.widget)) {
      EXPECT_EQ(label->text(), w.text);
    }
    if (auto* button = qobject_cast<TVLButton*>(w.widget)) {
      EXPECT_EQ(button->text(), w.text);
      EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
      EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
      EXPECT_EQ(button->font().family(), "Segoe UI Semibold");
    }
  }
  EXPECT_EQ(form.label->font().family(), "Segoe UI Semibold");
  EXPECT_EQ(form.label->font().pointSize(), 11);

  // Heading row, separator, then the chart and the buttons, Cancel before OK.
  QWidgetItem labelItem(form.label), separatorItem(form.label_2),
      chartItem(form.toothSelectionWidget), cancelItem(form.cancelButton), okItem(form.okButton);
  // The QWidgetItems only carry widget pointers, so that one list can mix widgets and layouts.
  // They do not own the widgets, and the layouts hold items of their own, which is why the helper
  // compares what the items contain.
  ExpectLayout(form.verticalLayout_2, 0, {0, 0, 0, 0},
               {form.horizontalLayout, &separatorItem, form.verticalLayout}, "verticalLayout_2");
  EXPECT_EQ(dialog.layout(), form.verticalLayout_2);
  // The heading row keeps the default bottom margin.
  ExpectLayout(form.horizontalLayout, kDefault, {10, 0, 10, kDefault}, {&labelItem},
               "horizontalLayout");
  // The side margins leave the chart 260 - 10 - 10 = 240 pixels of width.
  ExpectLayout(form.verticalLayout, 10, {10, 10, 10, 10}, {&chartItem, form.buttonsPnlLayout},
               "verticalLayout");
  ExpectLayout(form.buttonsPnlLayout, 6, {0, 0, 0, 0}, {&cancelItem, &okItem}, "buttonsPnlLayout");
}

// Qt asks the translator installed last first, but each one here answers a single context. A text
// looked up in the collection's context would therefore come back with "other:", and one looked up
// in neither would stay unmarked.
TEST_F(ToothSelectionForm, TranslatesItsTextsInItsOwnContext) {
  MarkingTranslator own("vlToothSelectionDlg", "own:");
  MarkingTranslator other("TItem3DCollection", "other:");
  QCoreApplication::installTranslator(&other);
  QCoreApplication::installTranslator(&own);
  // The fixture set the texts before the translators were installed, so they have to be set again
  // to pick up the marks.
  form.retranslateUi(&dialog);
  // The widgets store the finished strings, so the marked texts outlast the translators and can be
  // checked afterwards.
  QCoreApplication::removeTranslator(&own);
  QCoreApplication::removeTranslator(&other);
  EXPECT_EQ(dialog.windowTitle(), "own:Tooth Library");
  EXPECT_EQ(form.label->text(), "own:IDENTIFY TOOTH");
  EXPECT_EQ(form.label_2->text(), "");
  EXPECT_EQ(form.cancelButton->text(), "own:Cancel");
  EXPECT_EQ(form.okButton->text(), "own:OK");
}

// setupUi names only a dialog that has no name yet. Given null, it and retranslateUi return
// without creating or touching a widget, so the form's pointers keep their initial null.
TEST_F(ToothSelectionForm, KeepsANameGivenBeforeAndIgnoresANullDialog) {
  QDialog named;
  named.setObjectName("mine");
  TToothSelectionForm other;
  other.setupUi(&named);
  EXPECT_EQ(named.objectName(), "mine");
  TToothSelectionForm empty;
  empty.setupUi(nullptr);
  empty.retranslateUi(nullptr);
  EXPECT_EQ(empty.okButton, nullptr);
}

TEST_F(ToothSelectionForm, TheToothChartFitsItsPlace) {
  TVLMaxillaMandible chart;
  QStringList selected;
  chart.BuildChart(form.toothSelectionWidget, 1, {}, &selected, 0, 0);
  // Pins minimum and maximum height together, so the layout can neither stretch nor squeeze the
  // chart's place.
  form.toothSelectionWidget->setFixedHeight(400);
  // The geometry is settled by the layouts when the dialog is shown, and isVisible is true only if
  // the ancestors are shown too.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(form.toothSelectionWidget->size(), QSize(240, 400));
  const QRect place = form.toothSelectionWidget->rect();
  for (const QString& label : chart.GetToothLabels()) {
    SCOPED_TRACE(label.toStdString());
    QAbstractButton* tooth = chart.FindTooth(label);
    ASSERT_TRUE(tooth->isVisible());
    // A tooth's position is relative to its direct parent, so it is mapped into the place's
    // coordinates before the two rectangles are compared.
    const QRect r(tooth->mapTo(form.toothSelectionWidget, QPoint(0, 0)), tooth->size());
    EXPECT_TRUE(place.contains(r));
  }
  // The chart must not take height from the buttons. The lower part needs 10 + 400 + 10 + 32 + 10
  // = 462 pixels and the separator 1, which leaves 24 of the form's 487 for the heading row.
  EXPECT_EQ(form.okButton->height(), 32);
}

}  // namespace
