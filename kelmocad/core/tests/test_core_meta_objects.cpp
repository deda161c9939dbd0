// The CAD core's Qt classes as Qt's meta-object system lists them: every signal and slot of the
// notifier, the document state, the progress job, the view frame and the render widget at its
// index with its signature, kind and access; the render widget's three properties; the document
// state's cast to each of its event-source bases; calls by index reaching their targets.
#include "QVTKWidgetCAD.h"
#include "xDocumentState.h"
#include "xFrameWidget.h"
#include "xObservable.h"
#include "xProgress.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QOpenGLWidget>
#include <QSignalSpy>

#include <vector>

namespace {

// One expected row of a class's method table. The signature is written in Qt's normalized form,
// without spaces after commas, because it is compared as text with what QMetaMethod reports.
struct Method {
  const char* signature;
  QMetaMethod::MethodType type;
  QMetaMethod::Access access;
  const char* returnType;
};

// Short names keep each method on one row of the tables below.
constexpr QMetaMethod::MethodType S = QMetaMethod::Signal;
constexpr QMetaMethod::MethodType L = QMetaMethod::Slot;
constexpr QMetaMethod::Access Pub = QMetaMethod::Public;
constexpr QMetaMethod::Access Pro = QMetaMethod::Protected;

// Both pointers are compared by address: a class has one static meta-object, so the identity of
// base proves the direct superclass.
struct ClassTable {
  const QMetaObject* meta;
  const QMetaObject* base;
  std::vector<Method> methods;  // the class's own, from index 0
};

// The order of the rows is itself under test, because a row's position is the method's index
// relative to the class's methodOffset(). Signals come before slots, so adding a signal to a class
// moves the index of every slot after it; the rows here and the literal indices used in the tests
// below must then move too. For xDocumentState the base is QObject, as its event-source bases are
// not part of the meta-object chain.
std::vector<ClassTable> Tables() {
  return {
      {&xObservable::staticMetaObject,
       &QObject::staticMetaObject,
       {{"NotifyRedo(QString)", S, Pub, "void"},
        {"NotifyUndo(QString)", S, Pub, "void"},
        {"NotifyAddUndo()", S, Pub, "void"},
        {"NotifyUndoChange()", S, Pub, "void"},
        {"NotifySelectionChanged()", S, Pub, "void"},
        {"NotifyObjectsChanged(TVisualObjectEvent,int)", S, Pub, "void"},
        {"NotifyObjectsPropertyChanged(int,int)", S, Pub, "void"},
        {"NotifySetOverrideCursor(Qt::CursorShape)", S, Pub, "void"},
        {"NotifyRestoreOverrideCursor()", S, Pub, "void"},
        {"NotifySaveScreenshot()", S, Pub, "void"},
        {"NotifyActiveJawChanged()", S, Pub, "void"},
        {"NotifyOrientationMenu()", S, Pub, "void"},
        {"NotifyActiveCameraChanged()", S, Pub, "void"},
        {"NotifyWidgetEnterEvent()", S, Pub, "void"},
        {"NotifyWidgetLeaveEvent()", S, Pub, "void"},
        {"NotifyObjectPropertyChanged(TVisualObjectProperty,xObject*,QObject*)", S, Pub, "void"}}},
      {&xDocumentState::staticMetaObject,
       &QObject::staticMetaObject,
       {{"OnRemove()", L, Pub, "void"},
        {"OnToggleLocked()", L, Pub, "void"},
        {"OnToggleTransparency()", L, Pub, "void"},
        {"OnToggleVisibility()", L, Pub, "void"},
        {"OnToggleContact()", L, Pub, "void"},
        {"OnRename()", L, Pub, "void"},
        {"OnDuplicate()", L, Pub, "void"},
        {"OnChangeColor()", L, Pub, "void"},
        {"OnToggleSelected()", L, Pub, "void"},
        {"OnSetRepresentation(TRepresentation)", L, Pub, "void"}}},
      {&xProgress::staticMetaObject, &QObject::staticMetaObject, {{"NotifyProgressUpdate(int)", S, Pub, "void"}}},
      {&xFrameWidget::staticMetaObject,
       &QOpenGLWidget::staticMetaObject,
       {{"NotifyLeaveEvent()", S, Pub, "void"},
        {"NotifyEnterEvent()", S, Pub, "void"},
        {"NotifyCameraChange(void*)", S, Pub, "void"},
        {"OnViewOrientation(TViewOrientation)", L, Pub, "void"}}},
      {&QVTKWidgetCAD::staticMetaObject,
       &QVTKOpenGLNativeWidget::staticMetaObject,
       {{"mouseEvent(QMouseEvent*)", S, Pub, "void"},
        {"cachedImageDirty()", S, Pub, "void"},
        {"cachedImageClean()", S, Pub, "void"},
        {"markCachedImageAsDirty()", L, Pub, "void"},
        {"saveImageToCache()", L, Pub, "void"},
        {"deferRender()", L, Pro, "void"},
        {"doDeferredRender()", L, Pro, "void"},
        {"event(QEvent*)", L, Pro, "bool"},
        {"cleanupContext()", L, Pro, "void"},
        {"Start()", L, Pub, "void"},
        {"End()", L, Pub, "void"}}},
  };
}

TEST(CoreMetaObjects, SignalsAndSlotsAtTheirIndices) {
  for (const ClassTable& t : Tables()) {
    SCOPED_TRACE(t.meta->className());
    EXPECT_EQ(t.meta->superClass(), t.base);
    // methodCount() includes the inherited methods, so the difference is what the class adds
    // itself. It is an ASSERT because the loop below pairs rows and methods by position, and a
    // missing or extra method would make each later comparison fail as well.
    ASSERT_EQ(t.meta->methodCount() - t.meta->methodOffset(), int(t.methods.size()));
    for (size_t i = 0; i < t.methods.size(); ++i) {
      // The table counts from 0 within the class, while method() takes the absolute index that
      // includes the bases.
      const QMetaMethod m = t.meta->method(t.meta->methodOffset() + int(i));
      SCOPED_TRACE(t.methods[i].signature);
      EXPECT_EQ(m.methodSignature(), QByteArray(t.methods[i].signature)) << "index " << i;
      EXPECT_EQ(m.methodType(), t.methods[i].type);
      EXPECT_EQ(m.access(), t.methods[i].access);
      // typeName() returns a C string, so the text has to be compared and not the pointer.
      EXPECT_STREQ(m.typeName(), t.methods[i].returnType);
    }
    // A count equal to the offset means the class adds none of its own; enumerations and class
    // infos are expected nowhere in the tables.
    EXPECT_EQ(t.meta->enumeratorCount(), t.meta->enumeratorOffset());
    EXPECT_EQ(t.meta->classInfoCount(), t.meta->classInfoOffset());
    // The render widget is the one class here with properties of its own; they have a separate
    // test.
    if (t.meta != &QVTKWidgetCAD::staticMetaObject) {
      EXPECT_EQ(t.meta->propertyCount(), t.meta->propertyOffset());
    }
  }
  // A signal looked up by its function gives its index among the class's signals.
  EXPECT_EQ(QMetaMethod::fromSignal(&xObservable::NotifyObjectPropertyChanged).methodIndex() -
                xObservable::staticMetaObject.methodOffset(),
            15);
  // NotifyCameraChange is the third row of its table, hence index 2.
  EXPECT_EQ(QMetaMethod::fromSignal(&xFrameWidget::NotifyCameraChange).methodIndex() -
                xFrameWidget::staticMetaObject.methodOffset(),
            2);
}

TEST(CoreMetaObjects, RenderWidgetPropertiesAreReadWriteStoredAndWithoutSignal) {
  const QMetaObject& meta = QVTKWidgetCAD::staticMetaObject;
  const struct {
    const char* name;
    const char* type;
  } properties[] = {{"automaticImageCacheEnabled", "bool"},
                    {"maxRenderRateForImageCache", "double"},
                    {"deferRenderInPaintEvent", "bool"}};
  // Exactly three, which also keeps the index in the loop within the class's own properties and
  // within the array above.
  ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), 3);
  for (int i = 0; i < 3; ++i) {
    // The order of the array is checked too: entry i must be the property at propertyOffset() + i.
    const QMetaProperty p = meta.property(meta.propertyOffset() + i);
    SCOPED_TRACE(properties[i].name);
    EXPECT_STREQ(p.name(), properties[i].name);
    EXPECT_STREQ(p.typeName(), properties[i].type);
    EXPECT_TRUE(p.isReadable());
    EXPECT_TRUE(p.isWritable());
    EXPECT_TRUE(p.isDesignable());
    EXPECT_TRUE(p.isScriptable());
    EXPECT_TRUE(p.isStored());
    EXPECT_FALSE(p.isUser());
    // Without a notify signal a binding to the property is not told about changes, and without a
    // reset function QMetaProperty::reset() returns false.
    EXPECT_FALSE(p.hasNotifySignal());
    EXPECT_FALSE(p.isResettable());
  }
}

// Besides its own name and QObject's, the document state answers each of its event-source
// bases with that base's sub-object, and nothing else.
TEST(CoreMetaObjects, DocumentStateCastsToItsFourEventSources) {
  xDocumentState state;
  // Held as void* because qt_metacast() returns an untyped address, and the comparison is meant to
  // be of plain addresses.
  void* self = &state;
  EXPECT_EQ(state.qt_metacast("xDocumentState"), self);
  EXPECT_EQ(state.qt_metacast("QObject"), static_cast<QObject*>(&state));
  // The static_cast moves the pointer to the base's sub-object. Returning the unadjusted address
  // of the object would be wrong for a base that does not start there, and a caller casting the
  // void* back would work on the wrong memory.
  EXPECT_EQ(state.qt_metacast("xObjectsChangeEventSource"), static_cast<xObjectsChangeEventSource*>(&state));
  EXPECT_EQ(state.qt_metacast("xReconstructionsChangeEventSource"),
            static_cast<xReconstructionsChangeEventSource*>(&state));
  EXPECT_EQ(state.qt_metacast("xActiveJawEventSource"), static_cast<xActiveJawEventSource*>(&state));
  EXPECT_EQ(state.qt_metacast("xSceneEventSource"), static_cast<xSceneEventSource*>(&state));
  // The bases' sub-objects are distinct, so a wrong answer shows.
  EXPECT_NE(state.qt_metacast("xSceneEventSource"), state.qt_metacast("xActiveJawEventSource"));
  // The last two classes' names matter as well: a name is answered only if the object really has
  // that base, so another class of the program or of Qt gives null.
  for (const char* other : {"xObservable", "xEventSource", "QWidget", ""}) EXPECT_EQ(state.qt_metacast(other), nullptr) << other;
  xObservable notifier;
  EXPECT_EQ(notifier.qt_metacast("xObservable"), static_cast<void*>(&notifier));
  EXPECT_EQ(notifier.qt_metacast("xDocumentState"), nullptr);
}

// Calls by index: a signal invoked with its arguments reaches its receiver with them; the
// enumeration arguments travel as integers.
TEST(CoreMetaObjects, InvokingByIndexEmitsWithTheArguments) {
  xObservable notifier;
  // The spies are connected before the calls, since a spy records only what is emitted after its
  // construction.
  QSignalSpy redo(&notifier, &xObservable::NotifyRedo);
  QSignalSpy objects(&notifier, &xObservable::NotifyObjectsChanged);
  const QMetaObject& meta = xObservable::staticMetaObject;
  // Indices 0 and 5 are NotifyRedo and NotifyObjectsChanged in the table above. A direct
  // connection runs the call before invoke() returns, so the spies can be read without an event
  // loop.
  ASSERT_TRUE(meta.method(meta.methodOffset() + 0).invoke(&notifier, Qt::DirectConnection, Q_ARG(QString, "Move")));
  ASSERT_TRUE(meta.method(meta.methodOffset() + 5).invoke(&notifier, Qt::DirectConnection,
                                                          Q_ARG(TVisualObjectEvent, TVisualObjectEvent(2)), Q_ARG(int, 41)));
  // A slot by index with its enumeration argument: without a document it finds no object, and
  // the target is cleared all the same.
  xDocumentState state;
  // A target other than -1 is set first, so that the -1 expected below can only come from the
  // slot.
  state.SetTarget(3);
  const QMetaObject& stateMeta = xDocumentState::staticMetaObject;
  // Index 9 is OnSetRepresentation, the last row of the document state's table.
  ASSERT_TRUE(stateMeta.method(stateMeta.methodOffset() + 9)
                  .invoke(&state, Qt::DirectConnection, Q_ARG(TRepresentation, kRepresentationFlat)));
  EXPECT_EQ(state.GetTarget(), -1);
  // The counts are asserted first because at(0) on an empty spy would be out of range.
  ASSERT_EQ(redo.count(), 1);
  EXPECT_EQ(redo.at(0).at(0).toString(), "Move");
  ASSERT_EQ(objects.count(), 1);
  // The value must come back as the enumeration type itself, not merely as a number.
  EXPECT_EQ(objects.at(0).at(0).value<TVisualObjectEvent>(), TVisualObjectEvent(2));
  EXPECT_EQ(objects.at(0).at(1).toInt(), 41);
}

}  // namespace
