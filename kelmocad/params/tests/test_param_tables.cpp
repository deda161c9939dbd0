// Every parameter object's meta-object against the class tables the tool panel relies on: the
// class derives from QObject alone, declares its signals first and then its invokable methods,
// both parameter by parameter in table order, with exactly the members of each parameter's kind
// and nothing else; the panel's name patterns find each value parameter and each action.
#include "xPropertyTable.h"

#include "xAbutmentNotchParams.h"
#include "xAddMeshLabelParams.h"
#include "xAddMeshLabelsParams.h"
#include "xBarAttachmentsParams.h"
#include "xBarConstructionParams.h"
#include "xBoneGraftParams.h"
#include "xBoneSegmentationParams.h"
#include "xBoundaryEdgesExtrudeParams.h"
#include "xBoundaryEdgesStraightenParams.h"
#include "xCheckboxParam.h"
#include "xCrownBridgeConnectorsModifyParams.h"
#include "xCrownBridgeConnectorsParams.h"
#include "xCrownBridgeCrownBottomMinimalThicknessParams.h"
#include "xCrownBridgeCrownBottomsBorderParams.h"
#include "xCrownBridgeCrownBottomsGapParams.h"
#include "xCrownBridgeCrownBottomsMillingParams.h"
#include "xCrownBridgeCrownBottomsParams.h"
#include "xCrownBridgeCrownBottomsUndercutParams.h"
#include "xCrownBridgeCrownMergeParams.h"
#include "xCrownBridgeCutIntersectionsParams.h"
#include "xCrownBridgeFullShrinkingParams.h"
#include "xCrownBridgeInsertDirectionsParams.h"
#include "xCrownBridgeMillingSubtractionParams.h"
#include "xCrownBridgePartialShrinkingParams.h"
#include "xCrownBridgeSelectAreaParams.h"
#include "xCrownBridgeShrinkAreaParams.h"
#include "xCrownBridgeShrinkingParams.h"
#include "xCrownBridgeWaxupShrinkingParams.h"
#include "xDentureBaseParams.h"
#include "xDentureBlockoutParams.h"
#include "xDentureFinalizeParams.h"
#include "xDrawSurgicalGuideParams.h"
#include "xEditEmergencyProfilesParams.h"
#include "xEditShrinkingProfilesParams.h"
#include "xFreeTransformPlacementDirectionParams.h"
#include "xFreeTransformPlacementOptionsParams.h"
#include "xFreeTransformPlacementParams.h"
#include "xILProvisionalBlockoutParams.h"
#include "xILProvisionalPillarSetupInclinedParams.h"
#include "xILProvisionalPillarSetupParams.h"
#include "xILProvisionalPillarSetupSlotParams.h"
#include "xILProvisionalSpacerSetupParams.h"
#include "xILProvisionalWaxupVolumeParams.h"
#include "xInsertDirectionParams.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineModificationParams.h"
#include "xMeshCutByAreaParams.h"
#include "xMeshCutByBrushParams.h"
#include "xMeshCutBySplineParams.h"
#include "xMeshGlobalReshapeParams.h"
#include "xMeshLocalReshapeParams.h"
#include "xMirrorSelectionParams.h"
#include "xModelationParams.h"
#include "xScanAbutmentBottomMarginLinesParams.h"
#include "xShrinkingAbutmentsParams.h"
#include "xTeethChainParams.h"
#include "xTeethLandmarkParams.h"
#include "xTelescopicAbutmentsParams.h"
#include "xToothSegmentationParams.h"
#include "xTransformSelectionParams.h"
#include "xTransformTeethChainParams.h"
#include "xVolumeAddHandleParams.h"
#include "xVolumeBrushParams.h"
#include "xVolumeImpressionParams.h"
#include "xVolumeOffsetRegionsParams.h"
#include "xVolumeUndercutParams.h"
#include "xWaxupAbutmentsParams.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QRegularExpression>
#include <QString>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Gives each parameter class a maker of the same function type, so that one table can hold them
// all. The caller owns the object and destroys it through QObject's virtual destructor.
template <class T>
std::unique_ptr<QObject> Make() {
  return std::make_unique<T>();
}

// One class: its name, a maker and its parameters in order, "X:k" with k the kind: f float
// range, i int range, r bound float range, b switch, B bound switch, a action.
struct ClassTable {
  // Compared with the class name in the meta-object, so it has to be spelled exactly like the
  // class.
  const char* name;
  // A plain function pointer rather than a finished object: each test makes its own fresh
  // instance, after the fixture has built the property table.
  std::unique_ptr<QObject> (*make)();
  // Items are separated by single spaces and their order is part of the check, since members are
  // compared position by position. An empty string stands for a class without parameters.
  const char* parameters;
};

// The tests in this file that loop over all classes read this table. A parameter added to a class
// needs its item here at the same position as in the class, and the totals in
// SignalTotalsOverAllClasses change with it. The order of the rows themselves does not matter,
// because each class is checked on its own.
const ClassTable kClasses[] = {
    {"xCrownBridgeCrownBottomsGapParams", Make<xCrownBridgeCrownBottomsGapParams>, "Gap:f NoCementGap:f"},
    {"xCrownBridgeCrownBottomsUndercutParams", Make<xCrownBridgeCrownBottomsUndercutParams>, "AllowUndercuts:b UndercutsUpTo:f"},
    {"xCrownBridgeCrownBottomsBorderParams", Make<xCrownBridgeCrownBottomsBorderParams>, "Horizontal:f Angled:f Angle:f Vertical:f"},
    {"xCrownBridgeCrownBottomsMillingParams", Make<xCrownBridgeCrownBottomsMillingParams>, "AnticipateMilling:b FlatTool:b Diameter:f FlatPercentage:f Smooth:i"},
    {"xCrownBridgeCrownBottomMinimalThicknessParams", Make<xCrownBridgeCrownBottomMinimalThicknessParams>, "MinimalThickness:f CreateCrownBottoms:a"},
    {"xCrownBridgeCrownBottomsParams", Make<xCrownBridgeCrownBottomsParams>, "CreateCrownBottoms:a"},
    {"xCrownBridgeInsertDirectionsParams", Make<xCrownBridgeInsertDirectionsParams>, "SetInsertDirectionFromView:a"},
    {"xCrownBridgeSelectAreaParams", Make<xCrownBridgeSelectAreaParams>, "ToolSize:f ResetArea:a"},
    {"xCrownBridgeShrinkAreaParams", Make<xCrownBridgeShrinkAreaParams>, "ToolSize:f ResetArea:a"},
    {"xCrownBridgeShrinkingParams", Make<xCrownBridgeShrinkingParams>, "FullShrink:a PartialShrink:a"},
    {"xCrownBridgeFullShrinkingParams", Make<xCrownBridgeFullShrinkingParams>, "HideShrinked:b ShrinkValue:f TubeThickness:f Shrink:a"},
    {"xCrownBridgePartialShrinkingParams", Make<xCrownBridgePartialShrinkingParams>, "ShrinkValue:f TubeThickness:f Shrink:a DefineNoShrinkArea:a DefineCustomShrinkArea:a CustomShrinkValue:f Back:a"},
    {"xCrownBridgeWaxupShrinkingParams", Make<xCrownBridgeWaxupShrinkingParams>, "ShrinkValue:f Shrink:a DefineNoShrinkArea:a DefineCustomShrinkArea:a CustomShrinkValue:f TubeThickness:f"},
    {"xCrownBridgeConnectorsParams", Make<xCrownBridgeConnectorsParams>, "Width:f Height:f ApplyCrossSection:a ModifyConnectors:a"},
    {"xCrownBridgeConnectorsModifyParams", Make<xCrownBridgeConnectorsModifyParams>, "TransfromMiddleContours:a EditMiddleContours:a DefineConnectors:a"},
    {"xCrownBridgeCrownMergeParams", Make<xCrownBridgeCrownMergeParams>, "PreservationIndex:f Merge:a"},
    {"xCrownBridgeCutIntersectionsParams", Make<xCrownBridgeCutIntersectionsParams>, "ProtectCutSurface:b Offset:f Cut:a"},
    {"xCrownBridgeMillingSubtractionParams", Make<xCrownBridgeMillingSubtractionParams>, "Diameter:f FlatPercentage:f Depth:f Angle:f Vertical:a Horizontal:a Clear:a NormalToPoints:a Subtract:a"},
    {"xILProvisionalPillarSetupParams", Make<xILProvisionalPillarSetupParams>, "Offset:f Height:f InnerDiameter:f OuterDiameter:f TopRoundness:f"},
    {"xILProvisionalPillarSetupSlotParams", Make<xILProvisionalPillarSetupSlotParams>, "Diameter:f Height:f Inclined:b"},
    {"xILProvisionalPillarSetupInclinedParams", Make<xILProvisionalPillarSetupInclinedParams>, "TopDiameter:f TopHeight:f TransitionHeight:f BottomHeight:f BottomDiameter:f Rotation:f Inclination:f ResetOrigin:a"},
    {"xILProvisionalSpacerSetupParams", Make<xILProvisionalSpacerSetupParams>, "Height:f TopDiameter:f TopRoundness:f BottomOffset:f BottomIntDiameter:f BottomExtDiameter:f BottomIntRoundness:f BottomExtRoundness:f BottomExtension:f"},
    {"xILProvisionalWaxupVolumeParams", Make<xILProvisionalWaxupVolumeParams>, "TubeThickness:f CutByArea:a CutByBrush:a CutBySpline:a GenerateWaxupVolume:a DeleteWaxupVolume:a"},
    {"xILProvisionalBlockoutParams", Make<xILProvisionalBlockoutParams>, "BlockoutOffset:r BlockoutAngle:r AllowUndercuts:b Retention:r SmoothDiameter:r RepairMeshFilter:r AnticipateMilling:b FlatTool:b Diameter:f FlatPercentage:f Smooth:i SetInsertDirectionFromView:a GenerateBlockoutSurface:a DeleteBlockoutSurface:a"},
    {"xToothSegmentationParams", Make<xToothSegmentationParams>, "AutoSegment:b ShowSeeds:b BrushMode:b SegmentationQuality:f BrushDiameter:f Smoothing:f ClearToothSeeds:a ClearBackgroundSeeds:a ClearAllSeeds:a ToothSegment:a SegmentAnotherTooth:a"},
    {"xBoneSegmentationParams", Make<xBoneSegmentationParams>, "ViewBoneThresholds:b BoneFilling:b BoneThreshold:r BackgroundThreshold:r SegmentationQuality:f Smooth:f MaximalNumberOfObjects:f BoneSegment:a"},
    {"xBoneGraftParams", Make<xBoneGraftParams>, "Maxilla:b GraftOffset:f MaxThickiness:f PerimeterThickness:f Smoothness:f ResetRegion:a CreateGraft:a DeleteGraft:a"},
    {"xAbutmentNotchParams", Make<xAbutmentNotchParams>, "AlignedToInsertionAxis:b Subtract:b Height:f Width:f Thickness:f Roundness:f Clear:a ApplyToAll:a"},
    {"xScanAbutmentBottomMarginLinesParams", Make<xScanAbutmentBottomMarginLinesParams>, "SupportBorder:b"},
    {"xEditEmergencyProfilesParams", Make<xEditEmergencyProfilesParams>, "TopShape:f BottomShape:f"},
    {"xShrinkingAbutmentsParams", Make<xShrinkingAbutmentsParams>, "FlatTop:b ShrinkValue:f ShrinkAngle:f BottomRadius:f TopRadius:f TubeThickness:f ShrinkSelected:a ShrinkAll:a"},
    {"xEditShrinkingProfilesParams", Make<xEditShrinkingProfilesParams>, "Vertical:a Horizontal:a"},
    {"xWaxupAbutmentsParams", Make<xWaxupAbutmentsParams>, "ShrinkValue:f Angle:f TubeThickness:f ApplyToSelected:a ApplyToAll:a"},
    {"xTelescopicAbutmentsParams", Make<xTelescopicAbutmentsParams>, "Diameter:f Angle:f TubeThickness:f ApplyToSelected:a ApplyToAll:a"},
    {"xDentureBlockoutParams", Make<xDentureBlockoutParams>, "Maxilla:a Mandible:a"},
    {"xDentureBaseParams", Make<xDentureBaseParams>, "ClearContour:a Offset:f Thickness:f GingivaExtension:f GingivaThickness:f GingivaSmoothness:f GenerateBase:a DeleteBase:a"},
    {"xDentureFinalizeParams", Make<xDentureFinalizeParams>, "TeethOffset:f MinDentureThickness:f ToothReductionCoping:b"},
    {"xBarConstructionParams", Make<xBarConstructionParams>, "SmoothTransition:b RoundedEnd:b Vertical:a Horizontal:a Free:a All:a"},
    {"xBarAttachmentsParams", Make<xBarAttachmentsParams>, "Subtract:b AddAttachment:a RemoveLastAttachment:a RemoveAllAttachments:a"},
    {"xMeshLocalReshapeParams", Make<xMeshLocalReshapeParams>, "ToolSize:r ToolStrength:r"},
    {"xMeshGlobalReshapeParams", Make<xMeshGlobalReshapeParams>, "ToolSize:r"},
    {"xModelationParams", Make<xModelationParams>, "Smooth:a Fill:a AddMaterial:a RemoveMaterial:a LocalGeometryTransform:a"},
    {"xMeshCutByAreaParams", Make<xMeshCutByAreaParams>, "SaveCutPart:b Invert:b Deselect:a Cut:a"},
    {"xMeshCutByBrushParams", Make<xMeshCutByBrushParams>, "ToolSize:f Offset:f ResetArea:a Invert:a Cut:a"},
    {"xMeshCutBySplineParams", Make<xMeshCutBySplineParams>, "ClearCurve:a EdgesStraighten:b"},
    {"xBoundaryEdgesStraightenParams", Make<xBoundaryEdgesStraightenParams>, "NumberOfIterations:i SmoothDistance:f Apply:a"},
    {"xBoundaryEdgesExtrudeParams", Make<xBoundaryEdgesExtrudeParams>, "Shell:b ExtrusionHeight:f ShellThickness:f SetExtrudeDirectionFromView:a ResetExtrudeDirection:a"},
    {"xMirrorSelectionParams", Make<xMirrorSelectionParams>, "Mirror:a"},
    {"xAddMeshLabelParams", Make<xAddMeshLabelParams>, "Cancel:a"},
    {"xAddMeshLabelsParams", Make<xAddMeshLabelsParams>, "ResetPivot:a Cancel:a Apply:a"},
    {"xTransformSelectionParams", Make<xTransformSelectionParams>, "ResetPivot:a"},
    {"xFreeTransformPlacementParams", Make<xFreeTransformPlacementParams>, "MoveTeeth:a RotateTeeth:a ScaleTeeth:a"},
    {"xFreeTransformPlacementDirectionParams", Make<xFreeTransformPlacementDirectionParams>, "Freely:a Horizontal:a Vertical:a"},
    {"xFreeTransformPlacementOptionsParams", Make<xFreeTransformPlacementOptionsParams>, "MoveAllTeethTogether:a"},
    {"xTeethChainParams", Make<xTeethChainParams>, "KeepOcclusion:B MoveOpposingTooth:B"},
    {"xTransformTeethChainParams", Make<xTransformTeethChainParams>, ""},
    {"xInsertDirectionParams", Make<xInsertDirectionParams>, "SetInsertDirectionFromView:a"},
    {"xTeethLandmarkParams", Make<xTeethLandmarkParams>, "ResetLandmarks:a"},
    {"xDrawSurgicalGuideParams", Make<xDrawSurgicalGuideParams>, "MainOffset:r OcclusionThickness:r PerimeterThickness:r SleeveOffset:f ClearContour:a Create:a"},
    {"xVolumeBrushParams", Make<xVolumeBrushParams>, "ToolSize:r ToolStrength:r"},
    {"xVolumeUndercutParams", Make<xVolumeUndercutParams>, "SetInsertDirectionFromView:a ResetInsertDirection:a BlockoutOffset:r BlockoutAngle:r Retention:r SmoothDiameter:r RepairMeshFilter:r Undercut:a"},
    {"xVolumeImpressionParams", Make<xVolumeImpressionParams>, "ImpressionSize:r ImpressionHeight:r ImpressionAngle:r NormalToSurface:b"},
    {"xVolumeOffsetRegionsParams", Make<xVolumeOffsetRegionsParams>, "ToolSize:r"},
    {"xVolumeAddHandleParams", Make<xVolumeAddHandleParams>, "HandleAngle:r"},
    {"xMarginLineDetectionParams", Make<xMarginLineDetectionParams>, "Back:a NextIntersection:a Next:a"},
    {"xMarginLineModificationParams", Make<xMarginLineModificationParams>, "Back:a Next:a"},
    {"xCheckboxParam", Make<xCheckboxParam>, "Value:b"},
};

// One method as the meta-object should report it. The signature is in Qt's normalized form,
// without spaces or parameter names, because it is compared byte for byte.
struct Member {
  QByteArray signature;
  QMetaMethod::MethodType type;
  QByteArray returnType;
};

// The members a parameter of the kind contributes: its signals and its invokable methods.
void Expect(const QString& x, char kind, std::vector<Member>& signalList, std::vector<Member>& methods) {
  const QByteArray X = x.toLatin1();
  // Puts the parameter's name in place of the percent sign: for Width, the pattern
  // Notify%Changed() becomes NotifyWidthChanged(). Signals go into a list of their own because
  // they precede the invokable methods in a meta-object.
  const auto sig = [&](const char* pattern) {
    signalList.push_back({QByteArray(pattern).replace("%", X), QMetaMethod::Signal, "void"});
  };
  // Here the first argument is the return type, not the type of a parameter; the methods made this
  // way take either nothing or a bool.
  const auto method = [&](const char* type, const char* pattern) {
    methods.push_back({QByteArray(pattern).replace("%", X), QMetaMethod::Method, type});
  };
  // The order of the calls in each case is the order in which the class has to declare its
  // members. Swapping two of them makes the comparison by position fail for every class that has a
  // parameter of that kind.
  switch (kind) {
    // Own and bound float ranges have the same members, so f and r differ in nothing here, and an
    // int range differs only in its type. Each gives 3 signals and 10 methods, the 13 members the
    // table test expects of a number.
    case 'f': case 'i': case 'r': {
      const char* t = kind == 'i' ? "int" : "float";
      sig("Notify%Changed()");
      sig("Notify%VisibleChanged()");
      sig("Notify%EnableChanged()");
      method(t, "Get%Value()");
      method(t, "Get%Min()");
      method(t, "Get%Max()");
      method(t, "Get%Step()");
      method("QString", "Get%Label()");
      method("bool", "Get%Visible()");
      method("bool", "Get%Enable()");
      method("void", "Set%Pressed()");
      method("void", "Set%Released()");
      // The setter's argument type follows the kind, so its signature is put together from pieces:
      // SetWidth(float) for a float range, SetSmooth(int) for an int range.
      methods.push_back({"Set" + X + "(" + t + ")", QMetaMethod::Method, "void"});
      break;
    }
    case 'b': case 'B':
      // The two kinds of switch have the same eight members and differ only in which of the first
      // two signals comes first. This decides the index of the value signal: 1 for an own switch,
      // 0 for a bound one.
      if (kind == 'b') {
        sig("Notify%VisibleChanged()");
        sig("Notify%Changed()");
      } else {  // the bound switches list their value signal first
        sig("Notify%Changed()");
        sig("Notify%VisibleChanged()");
      }
      sig("Notify%EnableChanged()");
      method("bool", "Get%Value()");
      method("bool", "Get%Visible()");
      method("QString", "Get%Label()");
      method("bool", "Get%Enable()");
      method("void", "Set%(bool)");
      break;
    // An action has no value and so no value getter or setter. Its label getter carries the word
    // Invoke, which is what lets Walk tell an action from a value parameter. 3 signals and 5
    // methods make 8 members.
    case 'a':
      sig("Notify%StateChanged()");
      sig("Notify%VisibleChanged()");
      sig("Notify%EnableChanged()");
      method("bool", "Get%Visible()");
      method("bool", "Get%Enable()");
      method("void", "Invoke%()");
      method("QString", "GetInvoke%Label()");
      method("bool", "Get%State()");
      break;
    default:
      // Reports the bad letter without ending the test and adds no members, so the comparison of
      // counts in the caller fails for that class as well.
      ADD_FAILURE() << "unknown kind " << kind;
  }
}

// What the tool panel finds by walking the methods: the value parameters (with the type of their
// getter) and the actions, in order, and for each the number of its members that exist.
struct Found {
  // The part of the getter's name between its fixed prefix and suffix, such as Width from
  // GetWidthValue.
  QString name;
  // For a value parameter this is the return type of its value getter, which also decides the
  // signature its setter must have.
  QByteArray type;  // "action" for an action
  // Signals and methods are counted together, so a parameter with a missing or misspelled member
  // falls short of 13 or 8.
  int members = 0;
};

// Works from names alone, without the kind letters of the class table. Each parameter is reported
// once, because only one of its methods matches a pattern: the value getter of a value parameter
// or the label getter of an action. The other members are then looked up from the captured name.
std::vector<Found> Walk(const QMetaObject* mo) {
  // The patterns are applied to whole signatures, so the closing word boundary falls just before
  // the opening parenthesis: GetInvokeCutLabel() gives Cut.
  static const QRegularExpression action(QStringLiteral("\\bGetInvoke(.*)Label\\b"));
  // The boundaries matter for a parameter whose own name ends in Value. For ShrinkValue,
  // GetShrinkValueValue() matches and the greedy group captures ShrinkValue, while
  // GetShrinkValueMin() does not match, because its Value is followed by another letter.
  // SetShrinkValue(float) does not match either, for want of Get.
  static const QRegularExpression value(QStringLiteral("\\bGet(.*)Value\\b"));
  std::vector<Found> found;
  // Signals and methods are looked up separately, so an invokable method that carries a signal's
  // name does not count as that signal. Both lookups return -1 for a signature that does not
  // exist.
  const auto has = [mo](const QByteArray& signature, bool signal) {
    const QByteArray n = QMetaObject::normalizedSignature(signature.constData());
    return (signal ? mo->indexOfSignal(n.constData()) : mo->indexOfMethod(n.constData())) >= 0;
  };
  // methodOffset is the number of inherited methods, so the loop sees the members of the class
  // itself and not those of QObject.
  for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (m.methodType() != QMetaMethod::Method) continue;
    const QString signature = QString::fromLatin1(m.methodSignature());
    Found f;
    QByteArrayList signalNames, methodNames;
    // The action pattern is tried first, and a method that matches it is not tested as a value
    // getter.
    if (const auto a = action.match(signature); a.hasMatch()) {
      f.name = a.captured(1);
      f.type = "action";
      const QByteArray X = f.name.toLatin1();
      signalNames = {"Notify" + X + "StateChanged()", "Notify" + X + "VisibleChanged()", "Notify" + X + "EnableChanged()"};
      methodNames = {"Get" + X + "Visible()", "Get" + X + "Enable()", "Invoke" + X + "()", "GetInvoke" + X + "Label()",
                     "Get" + X + "State()"};
    } else if (const auto v = value.match(signature); v.hasMatch()) {
      f.name = v.captured(1);
      // The type is taken from the getter and used for the setter below, so a class whose getter
      // returns int but whose setter takes float comes out one member short.
      f.type = m.typeName();
      const QByteArray X = f.name.toLatin1();
      signalNames = {"Notify" + X + "Changed()", "Notify" + X + "VisibleChanged()", "Notify" + X + "EnableChanged()"};
      methodNames = {"Get" + X + "Value()", "Get" + X + "Visible()", "Get" + X + "Label()", "Get" + X + "Enable()",
                     "Set" + X + "(" + f.type + ")"};
      // A switch has no range and no press or release, so it stays at 3 signals and 5 methods; a
      // number adds these five for 13 in all.
      if (f.type != "bool")
        methodNames += {"Get" + X + "Min()", "Get" + X + "Max()", "Get" + X + "Step()", "Set" + X + "Pressed()",
                        "Set" + X + "Released()"};
    } else {
      // The remaining methods need no entry of their own: they are counted when the getter that
      // names their parameter is reached.
      continue;
    }
    // has returns a bool, which adds 1 for a member that exists and 0 for one that does not.
    for (const QByteArray& s : signalNames) f.members += has(s, true);
    for (const QByteArray& s : methodNames) f.members += has(s, false);
    found.push_back(f);
  }
  return found;
}

// Parameters of the kinds r and B work on entries of the property table, so it has to stand before
// a test makes an object and until that object is gone. The objects are locals of the test bodies,
// which end before TearDown.
class ParamTables : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
};

// Checks each class twice: first member by member against the list that Expect builds from the
// table, then through Walk, which finds the same parameters by name pattern alone. The first check
// fixes order, types and access, the second that the patterns lead to complete parameters.
TEST_F(ParamTables, MetaObjectsFollowTheClassTables) {
  for (const ClassTable& c : kClasses) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QObject> object = c.make();
    const QMetaObject* mo = object->metaObject();
    EXPECT_STREQ(mo->className(), c.name);
    // Comparing the address shows that QObject is the direct base. A class in between would move
    // its members into the inherited part, where the loops starting at methodOffset do not look.
    EXPECT_EQ(mo->superClass(), &QObject::staticMetaObject);
    // Each of these counts includes what is inherited and each offset is the inherited part alone,
    // so equal numbers mean that the class adds nothing itself. QObject has a property of its own,
    // objectName, so a comparison with 0 would fail.
    EXPECT_EQ(mo->propertyCount(), mo->propertyOffset()) << "no properties";
    EXPECT_EQ(mo->enumeratorCount(), mo->enumeratorOffset()) << "no enumerations";
    EXPECT_EQ(mo->classInfoCount(), mo->classInfoOffset()) << "no class information";
    // Counts only the constructors marked as invokable and has no inherited part, so here it is
    // compared with 0 directly.
    EXPECT_EQ(mo->constructorCount(), 0);

    std::vector<Member> signalList, methods;
    int values = 0, actions = 0;
    // Skipping empty parts matters for the class without parameters: splitting its empty string
    // would otherwise give one empty item, which then fails the check for two parts.
    for (const QString& item : QString::fromLatin1(c.parameters).split(' ', Qt::SkipEmptyParts)) {
      const QStringList parts = item.split(':');
      // Fatal, because the next line reads the second part.
      ASSERT_EQ(parts.size(), 2);
      const char kind = parts[1].at(0).toLatin1();
      Expect(parts[0], kind, signalList, methods);
      // The conditional yields one of the two counters itself, and the increment applies to that
      // one.
      ++(kind == 'a' ? actions : values);
    }
    // All signals come before all methods, not parameter by parameter. For the string
    // AllowUndercuts:b UndercutsUpTo:f that is 3 + 3 signals, then 5 + 10 methods, 21 members in
    // all.
    std::vector<Member> expected = signalList;
    expected.insert(expected.end(), methods.begin(), methods.end());
    // Fatal, because the loop below uses positions in the expected list as method indexes; with
    // fewer members in the class it would run past the last one.
    ASSERT_EQ(mo->methodCount() - mo->methodOffset(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      // Method indexes run through the whole inheritance chain, so the position within the class
      // is added to the offset.
      const QMetaMethod m = mo->method(mo->methodOffset() + int(i));
      EXPECT_EQ(m.methodSignature(), expected[i].signature) << "member " << i;
      EXPECT_EQ(m.methodType(), expected[i].type) << expected[i].signature.constData();
      EXPECT_EQ(QByteArray(m.typeName()), expected[i].returnType) << expected[i].signature.constData();
      // The panel calls these members from outside the class, so a protected or private one would
      // be of no use to it even with the right signature.
      EXPECT_EQ(m.access(), QMetaMethod::Public);
    }
    // What the panel finds: every value parameter and action, complete (13 members for a number,
    // 8 for a switch or an action), in table order; only actions: no value getter at all.
    const std::vector<Found> found = Walk(mo);
    int foundValues = 0, foundActions = 0;
    for (const Found& f : found) {
      SCOPED_TRACE(f.name.toStdString());
      // Walk reports float, int, bool or the word action; the last two both stand for eight
      // members, so one test is enough.
      const bool number = f.type == "float" || f.type == "int";
      EXPECT_EQ(f.members, number ? 13 : 8);
      ++(f.type == "action" ? foundActions : foundValues);
    }
    // A parameter whose getter misses the pattern never enters the list, so the loop above cannot
    // notice it; these two counts do.
    EXPECT_EQ(foundValues, values);
    EXPECT_EQ(foundActions, actions);
  }
}

// The totals over the meta-objects themselves: 66 classes carry signals, 259 parameters with
// three signals each, 119 float and 3 int numbers, 31 switches and 106 actions; the one class
// without parameters has no member of its own at all.
TEST_F(ParamTables, SignalTotalsOverAllClasses) {
  // The counts are taken from the meta-objects and not from the parameter strings. A parameter
  // left out of both a class and its string would pass the comparison of the two, but not the
  // fixed totals below.
  int classesWithSignals = 0, signalCount = 0, floats = 0, ints = 0, switches = 0, actions = 0;
  for (const ClassTable& c : kClasses) {
    const std::unique_ptr<QObject> object = c.make();
    const QMetaObject* mo = object->metaObject();
    int own = 0;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
      const QMetaMethod m = mo->method(i);
      // Counted before the line that skips everything but invokable methods, or no signal would
      // ever be seen.
      if (m.methodType() == QMetaMethod::Signal) ++own;
      const QByteArray name = m.name();
      if (m.methodType() != QMetaMethod::Method) continue;
      // Each action has one label getter and each value parameter one value getter, so counting
      // these getters counts parameters. The name comes without its parentheses, which is why the
      // plain suffix tests work.
      if (name.startsWith("GetInvoke") && name.endsWith("Label")) ++actions;
      if (name.startsWith("Get") && name.endsWith("Value")) {
        const QByteArray type = m.typeName();
        // Whatever is neither float nor int counts as a switch; the test above has already tied
        // each getter's type to its kind.
        ++(type == "float" ? floats : type == "int" ? ints : switches);
      }
    }
    signalCount += own;
    // Adds 1 for a class with at least one signal, however many it has.
    classesWithSignals += own > 0;
    // Meant for a single class: any other that lost its signals would fail here by name, and the
    // total of 66 below would be off as well.
    if (own == 0) {
      EXPECT_STREQ(mo->className(), "xTransformTeethChainParams");
      EXPECT_EQ(mo->methodCount(), mo->methodOffset()) << "no invokables either";
    }
  }
  EXPECT_EQ(classesWithSignals, 66);
  EXPECT_EQ(signalCount, 777);
  EXPECT_EQ(floats, 119);
  EXPECT_EQ(ints, 3);
  EXPECT_EQ(switches, 31);
  EXPECT_EQ(actions, 106);
  EXPECT_EQ(floats + ints + switches + actions, 259);
  // With 119 + 3 + 31 + 106 = 259 parameters this is 777 again, tying the signal count to three
  // for each parameter.
  EXPECT_EQ(signalCount, 3 * 259);
}

// No invokable method emits a signal, whatever it is called with: a panel's change is not echoed
// back to it.  Every constructor leaves each parameter visible and enabled, each action's state
// off, and each number inside its own range.
TEST_F(ParamTables, InvokablesEmitNothingAndObjectsStartInRange) {
  for (const ClassTable& c : kClasses) {
    SCOPED_TRACE(c.name);
    // The setters below end with a NaN, which a bound number leaves in its table entry. Without a
    // new table, a later class bound to the same entry would start with that NaN and fail both
    // range comparisons. The previous object was destroyed at the end of its iteration, so none
    // lives across this call.
    xPropertyTable::Build();  // fresh entries: the class before wrote its values into them
    const std::unique_ptr<QObject> object = c.make();
    const QMetaObject* mo = object->metaObject();
    // Spies are held by pointer because a QSignalSpy can be neither copied nor moved into a
    // vector. They are attached before the first call, so the reads below are watched as well as
    // the setters.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
      if (mo->method(i).methodType() == QMetaMethod::Signal)
        spies.push_back(std::make_unique<QSignalSpy>(object.get(), mo->method(i)));

    // This pass only reads. It has to come before the one that calls the setters, since it checks
    // the values the constructor left.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
      const QMetaMethod m = mo->method(i);
      if (m.methodType() != QMetaMethod::Method) continue;
      const QByteArray name = m.name();
      if (m.parameterCount() == 0 && m.returnType() == QMetaType::Bool &&
          (name.endsWith("Visible") || name.endsWith("Enable") || name.endsWith("State"))) {
        bool flag = name.endsWith("State");  // the opposite of what it should read
        // A direct connection runs the method before invoke returns, so the flag can be read at
        // once. The return type named here has to be the method's own, which the condition above
        // made sure of.
        ASSERT_TRUE(m.invoke(object.get(), Qt::DirectConnection, Q_RETURN_ARG(bool, flag)));
        EXPECT_EQ(flag, !name.endsWith("State")) << name.constData();
      }
      // Switches have a value getter too but no range, so getters returning bool are left out.
      if (name.startsWith("Get") && name.endsWith("Value") && m.returnType() != QMetaType::Bool) {
        // Cuts off Get in front and Value at the end, 3 + 5 = 8 characters: GetWidthValue has 13,
        // so 5 are taken from position 3, giving Width.
        const QByteArray x = name.mid(3, name.size() - 8);
        const QByteArray type = m.typeName();
        double value = 0, low = 0, high = 0;
        // Fetches one number through its getter's name. The lambda returns nothing, as the fatal
        // assertions need, and a failed one leaves only the lambda, so the comparisons after it
        // still run.
        const auto read = [&](const QByteArray& getter, double& out) {
          const int index = mo->indexOfMethod((getter + "()").constData());
          ASSERT_GE(index, 0) << getter.constData();
          // The variable handed over must have exactly the getter's return type, so int and float
          // are read separately and then widened to double. Both conversions are exact, so a value
          // equal to a limit still compares equal to it.
          if (type == "int") {
            int v = 0;
            ASSERT_TRUE(mo->method(index).invoke(object.get(), Qt::DirectConnection, Q_RETURN_ARG(int, v)));
            out = v;
          } else {
            float v = 0;
            ASSERT_TRUE(mo->method(index).invoke(object.get(), Qt::DirectConnection, Q_RETURN_ARG(float, v)));
            out = v;
          }
        };
        read("Get" + x + "Value", value);
        read("Get" + x + "Min", low);
        read("Get" + x + "Max", high);
        // Both ends are inclusive, so a number may start at its minimum or maximum. A NaN would
        // fail both comparisons.
        EXPECT_LE(low, value) << x.constData();
        EXPECT_LE(value, high) << x.constData();
      }
    }
    // Every member, each setter with two different values and a NaN.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
      const QMetaMethod m = mo->method(i);
      if (m.methodType() != QMetaMethod::Method) continue;
      if (m.parameterCount() == 0) {
        // This covers getters, press and release calls and the invocation of actions. The returned
        // value is dropped; what counts is that the call succeeds and that the spies stay silent.
        EXPECT_TRUE(m.invoke(object.get(), Qt::DirectConnection)) << m.methodSignature().constData();
        continue;
      }
      const int type = m.parameterType(0);
      // Floats get 1000, 1001 and NaN, ints 1000, 1001 and 1002, switches on, off and on. Whatever
      // the starting value, at least two of the three calls change it, so a setter that emitted on
      // a change would be caught.
      for (int round = 0; round < 3; ++round) {
        // Stays false if the argument is of none of the three types, so a setter with an
        // unexpected type fails below instead of being passed over.
        bool ok = false;
        if (type == QMetaType::Float)
          ok = m.invoke(object.get(), Qt::DirectConnection,
                        Q_ARG(float, round == 2 ? std::numeric_limits<float>::quiet_NaN() : 1000.0f + round));
        else if (type == QMetaType::Int)
          ok = m.invoke(object.get(), Qt::DirectConnection, Q_ARG(int, 1000 + round));
        else if (type == QMetaType::Bool)
          ok = m.invoke(object.get(), Qt::DirectConnection, Q_ARG(bool, round != 1));
        EXPECT_TRUE(ok) << m.methodSignature().constData();
      }
    }
    // Checked once after all calls; the signature in the message tells which signal was emitted,
    // though not by which call.
    for (const auto& spy : spies) EXPECT_EQ(spy->count(), 0) << spy->signal().constData();
  }
}

// The first signal of a class, as a tool connects it, against the names its parameters give.
TEST_F(ParamTables, SignalIndexZeroIsTheFirstParametersFirstSignal) {
  // The cases cover classes whose first parameter is an own or bound number, an own or bound
  // switch, or an action. Only an own switch puts its visibility signal first; the others start
  // with their value or state signal.
  const struct {
    std::unique_ptr<QObject> (*make)();
    const char* signal;
  } cases[] = {
      {Make<xCrownBridgeCrownBottomsUndercutParams>, "NotifyAllowUndercutsVisibleChanged()"},
      {Make<xCrownBridgeConnectorsParams>, "NotifyWidthChanged()"},
      {Make<xCheckboxParam>, "NotifyValueVisibleChanged()"},
      {Make<xTeethChainParams>, "NotifyKeepOcclusionChanged()"},
      {Make<xMeshCutByAreaParams>, "NotifySaveCutPartVisibleChanged()"},
      {Make<xVolumeUndercutParams>, "NotifySetInsertDirectionFromViewStateChanged()"},
      {Make<xVolumeImpressionParams>, "NotifyImpressionSizeChanged()"},
      {Make<xDentureBaseParams>, "NotifyClearContourStateChanged()"},
      {Make<xBarConstructionParams>, "NotifySmoothTransitionVisibleChanged()"},
      {Make<xAbutmentNotchParams>, "NotifyAlignedToInsertionAxisVisibleChanged()"},
      {Make<xWaxupAbutmentsParams>, "NotifyShrinkValueChanged()"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<QObject> object = c.make();
    const QMetaObject* mo = object->metaObject();
    SCOPED_TRACE(mo->className());
    // The first index past the inherited methods is the class's own index 0, where its signals
    // begin.
    const QMetaMethod zero = mo->method(mo->methodOffset());
    EXPECT_EQ(zero.methodType(), QMetaMethod::Signal);
    EXPECT_EQ(zero.methodSignature(), QByteArray(c.signal));
  }
  // Looking a signal up by its member-function pointer gives its index among the class's signals.
  EXPECT_EQ(QMetaMethod::fromSignal(&xTeethChainParams::NotifyMoveOpposingToothEnableChanged).methodIndex() -
                xTeethChainParams::staticMetaObject.methodOffset(),
            5);
  // The value signal of this switch comes second, after the visibility signal. In the check above,
  // the three signals of KeepOcclusion take the indexes 0 to 2, so the last of the three of
  // MoveOpposingTooth has 5.
  EXPECT_EQ(QMetaMethod::fromSignal(&xCheckboxParam::NotifyValueChanged).methodIndex() -
                xCheckboxParam::staticMetaObject.methodOffset(),
            1);
}

// Calls by name take exactly the getter's type: the integer setters are found with an int and
// not with a float, and a call with the wrong type changes nothing.
TEST_F(ParamTables, CallsByNameTakeTheGettersType) {
  // These three are the classes with a parameter of kind i in the table above, Smooth in two of
  // them and NumberOfIterations in the third.
  xCrownBridgeCrownBottomsMillingParams milling;
  xBoundaryEdgesStraightenParams straighten;
  xILProvisionalBlockoutParams blockout;
  // The explicit element type turns the three different pointers into QObject pointers, so one
  // loop body serves them all through names alone.
  for (QObject* object : std::initializer_list<QObject*>{&milling, &straighten, &blockout}) {
    SCOPED_TRACE(object->metaObject()->className());
    // The object's address picks the names, as only one of the three calls its integer parameter
    // something other than Smooth.
    const char* setter = object == &straighten ? "SetNumberOfIterations" : "SetSmooth";
    const char* getter = object == &straighten ? "GetNumberOfIterationsValue" : "GetSmoothValue";
    int before = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(object, getter, Q_RETURN_ARG(int, before)));
    // A call by name looks for a method whose signature fits the argument types exactly and
    // converts nothing. A float, a double and a missing argument therefore all find no method, and
    // each call returns false.
    EXPECT_FALSE(QMetaObject::invokeMethod(object, setter, Q_ARG(float, 3.0f)));
    EXPECT_FALSE(QMetaObject::invokeMethod(object, setter, Q_ARG(double, 3.0)));
    EXPECT_FALSE(QMetaObject::invokeMethod(object, setter));
    int after = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(object, getter, Q_RETURN_ARG(int, after)));
    EXPECT_EQ(after, before) << "a wrong-type call changes nothing";
    // One more than the value just read is a change whatever the parameter starts with, so the
    // check needs no knowledge of its initial value.
    EXPECT_TRUE(QMetaObject::invokeMethod(object, setter, Q_ARG(int, before + 1)));
    ASSERT_TRUE(QMetaObject::invokeMethod(object, getter, Q_RETURN_ARG(int, after)));
    EXPECT_EQ(after, before + 1);
    const QByteArray intSetter = QByteArray(setter) + "(int)";
    const QByteArray floatSetter = QByteArray(setter) + "(float)";
    // The same rule seen from the meta-object: the lookup finds the int signature, and for the
    // float one it returns -1.
    EXPECT_GE(object->metaObject()->indexOfMethod(intSetter.constData()), 0);
    EXPECT_LT(object->metaObject()->indexOfMethod(floatSetter.constData()), 0);
  }
  // A float parameter's setter refuses an int or a bool argument alike.
  xCrownBridgeConnectorsParams connectors;
  EXPECT_FALSE(QMetaObject::invokeMethod(&connectors, "SetWidth", Q_ARG(int, 2)));
  EXPECT_FALSE(QMetaObject::invokeMethod(&connectors, "SetWidth", Q_ARG(bool, true)));
  // Conversion would have left 2 after the first call and 1 after the second; the initial 1.2
  // shows that neither got through.
  EXPECT_FLOAT_EQ(connectors.GetWidthValue(), 1.2f);
  // An unknown name is reported by the return value in the same way as a wrong argument type.
  EXPECT_FALSE(QMetaObject::invokeMethod(&connectors, "NoSuchMember"));
}

}  // namespace
