#pragma once
// TObject3DSelection: the multi-object selection.  It groups placed objects (implants, pins,
// teeth and other meshes of the implant planning panel) so that they move together, and draws
// nothing of its own: its members stay ordinary items of the 3D collection.
//
// The members are not owned; a member that is destroyed simply drops out.  With two or more
// members the selection takes over dragging them in the 2D views (a press on any member's body
// drags the group), offers the on-view navigation buttons to shift the group in steps, and the
// 3D view shifts the whole group when it drags a member (TranslateAlong).  With fewer than two it
// ignores the mouse and the buttons move nothing.
//
// The centre is the mean of the members' origins when the membership changes and then follows
// the group's moves.  Members' origins, screen positions and shifts are those of TImplant; a
// member of another kind moves with the group's 2D drags but takes no part in the centre or the
// stepped shifts.
//
// Modes: 0 idle, 1 dragging the group.  Group moves open no undo steps.
//
// @sa TItem3DCollection, TImplant, TNaviButtonsControl

#include "TItem3D.h"

#include <QList>
#include <QPointer>

class TObject3DSelection : public TItem3D {
  Q_OBJECT

 public:
  static constexpr int kModeMoveGroup = 1;
  static constexpr int kModeRotate = 7;
  static constexpr int kModeMoveCentre = 11;
  // FindPoint's answer on a member's body, and what the members answer there.
  static constexpr int kGroupHit = 1;
  static constexpr int kMemberBodyHit = 3;

  TObject3DSelection();
  ~TObject3DSelection() override;

  // ---- TObject3D operations --------------------------------------------------------------------
  // Kind 35, with its own navigation buttons (arrows only).
  void Reset() override;
  // Draws nothing of its own: lays out its arrows around the group's screen centre while the
  // mouse has shown them there (two members at least, the buttons switched on).
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // 1 "Move Selection", 7 "Rotate Selection", 11 "Move selection's center of rotation".
  void ShowStatusText(int mode) override;
  // -1 with fewer than 2 members; 1 when a member (in list order) answers a body hit; else -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Every member by to - from (pixel positions in the view); the centre along.
  void MoveBy(TWidget2D* widget, const double from[2], const double to[2]) override;
  void MoveTo(const double point[3]) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Ends a group drag; never claims the release.
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  // ---- own operations --------------------------------------------------------------------------
  // Removes the object when it is a member, else appends it; then the centre.  Null is ignored.
  void Toggle(TObject3D* object);
  // No members; shown navigation buttons are marked hidden.
  void Clear();
  int IndexOf(TObject3D* object) const;
  int GetMemberCount() const;
  // The live members in the order they were added.
  QList<TObject3D*> GetMembers() const;
  // With at least 2 members the mean of their origins; otherwise the centre stays.
  void UpdateCentre();
  void GetCentre(double out[3]) const;
  // With at least 2 members the mean of their screen positions in the view; otherwise out stays.
  void GetScreenCentre(double out[2], TWidget2D* view);
  // Every member shifts by -distance (millimetres) along the direction, and the centre with them.
  void TranslateAlong(const double direction[3], double distanceMm);
  // The 3D view renders: interactively while dragging, else at full quality.
  void RenderView();
  // The axes the navigation buttons move along in the view: the view plane's x and y, taken at
  // the sample under the centre and reversed in a panoramic view.  False without a view.
  bool GetNaviAxes(TWidget2D* view, double xAxis[3], double yAxis[3]);

 public slots:
  // The arrows shift the group by the buttons' step: down and up along the view's y axis, left
  // and right along its x axis, as an implant's arrows move the implant; other roles, buttons
  // attached to no view and fewer than 2 members do nothing.
  void naviButtonPressed(int role);

 private:
  // Forgets members that were destroyed.
  void Prune();

  QList<QPointer<TObject3D>> members;
  double centre[3] = {0, 0, 0};
};
