// What the child frame needs of the side bar at a view switch: which menu its
// groups were last built from, emptying the groups, and building them from a
// menu resource. Emptying keeps the remembered menu id, so a later view with
// that same side-bar menu does not refill it.
#ifndef PENNARO_FRAME_SIDE_BAR_GROUPS_H_
#define PENNARO_FRAME_SIDE_BAR_GROUPS_H_

namespace frame {

class SideBarGroups {
 public:
  virtual ~SideBarGroups() = default;
  virtual int ShownMenuId() const = 0;
  virtual void RemoveAllGroups() = 0;
  virtual void LoadGroups(int menu_id) = 0;
};

}  // namespace frame

#endif  // PENNARO_FRAME_SIDE_BAR_GROUPS_H_
