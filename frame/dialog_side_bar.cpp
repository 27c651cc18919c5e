/*
 * Makes a bar in the size of a dialog template and returns its widget together with an adapter
 * through which the frame loads and empties the groups. The adapter holds the bar object itself,
 * so the returned shared pointer keeps both alive.
 */
#include "frame/dialog_side_bar.h"

#include <QWidget>

#include "controls/group_list.h"
#include "frame/side_bar_groups.h"
#include "wnd/resource_script.h"
#include "wnd/resources.h"

namespace frame {

namespace {

class DialogSideBar : public SideBarGroups {
 public:
  controls::CNewDialogBar bar;
  int ShownMenuId() const override { return bar.menu_id(); }
  void RemoveAllGroups() override { bar.GroupList.RemoveAll(); }
  void LoadGroups(int menu_id) override { bar.LoadGroups(menu_id); }
};

}  // namespace

SideBar MakeDialogSideBar(QWidget* parent, int template_id) {
  // Size in dialog units when no template has this id; DluToPixels turns it into pixels below.
  int cx = 109, cy = 160;
  if (const wnd::DialogTemplate* t = wnd::FindDialogTemplate(template_id)) {
    cx = t->cx;
    cy = t->cy;
  }
  auto groups = std::make_shared<DialogSideBar>();
  if (!groups->bar.Create(parent, wnd::DluToPixels(0, 0, cx, cy))) return SideBar{};
  QWidget* w = groups->bar.widget();
  w->setMinimumWidth(wnd::DluToPixelsX(cx));
  return SideBar{w, groups};
}

}  // namespace frame
