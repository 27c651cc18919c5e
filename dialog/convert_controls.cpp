/*
 * Walks a dialog's children in sibling order and sets a control object on each one that
 * ChooseConversion selects. Walk::Convert applies the choice: list views go through MakeList,
 * owner-drawn lists and combos are taken over as they are, and the other kinds first get an
 * owner-drawn widget with the new style and caption, on which MakeControlKind sets the object.
 * Lists and column strips are docked as soon as the second of a pair turns up. A control object
 * that cannot be allocated ends the walk, and the children converted before it stay converted.
 */
#include "dialog/convert_controls.h"

#include <QFrame>

#include <new>
#include <vector>

#include "controls/bitmap_combo.h"
#include "controls/bitmap_list.h"
#include "controls/button_bar.h"
#include "controls/check_box.h"
#include "controls/group_list.h"
#include "controls/headline_ctrl.h"
#include "controls/link_button_ctrl.h"
#include "controls/new_button_ctrl2.h"
#include "controls/tab_ctrl.h"
#include "dialog/bitmap_button.h"
#include "dialog/conversion_choice.h"
#include "lists/column_wnd.h"
#include "lists/new_jpg_list_ctrl.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/window.h"
#include "ui/color_table.h"
#include "ui/html_ctrl.h"
#include "ui/html_text_ctrl.h"
#include "ui/text_wnd.h"

namespace dialog {

namespace {

using namespace wnd;

// SetFlatBorder finds its own overlay again by this object name, so a repeated call reuses or
// removes it and does not stack a second one.
constexpr const char* kBorderName = "pennaro_flat_border";

// ConvertDialogControls fills this by position, so a change in the order of the fields has to be
// made there too.
struct Colors {
  COLORREF back;
  COLORREF text;
  COLORREF head_back;
  COLORREF head_text;
};

// One object of the walk that may be docked: a list or a strip.
struct Dockable {
  // Exactly one of the two is set. An entry's index in Walk::dockables_ is the position that
  // ListStripPairing hands back.
  lists::CNewListCtrl2* list = nullptr;
  lists::CColumnWnd* strip = nullptr;
};

// Makes a T with AutoDelete that takes w over; null when w is null or the
// object cannot be made (the walk stops then).
template <class T>
T* TakeOver(QWidget* w, bool* failed) {
  // Neither a null widget nor a refused Attach sets *failed: the child is skipped and the walk
  // goes on.
  if (!w) return nullptr;
  T* object = new (std::nothrow) T();
  if (!object) {
    *failed = true;
    return nullptr;
  }
  object->AutoDelete = true;
  if (!object->Attach(w)) {
    delete object;
    return nullptr;
  }
  return object;
}

// Ties the two in both directions. Both must be attached by now, because the strip is placed by
// the list's widget.
void Dock(lists::CNewListCtrl2* list, lists::CColumnWnd* strip) {
  list->SetFooterWnd(strip);
  strip->AttachBelow(list->widget());
}

// Good for one Run: failed_, pairing_ and dockables_ are not reset and belong to a single pass
// over the dialog.
class Walk {
 public:
  Walk(QWidget* dialog, const Colors& colors, const ConversionFlags& flags, bool is_view, int* list_ctrl_id)
      : dialog_(dialog), colors_(colors), flags_(flags), is_view_(is_view), list_ctrl_id_(list_ctrl_id) {}

  bool Run() {
    // The children are gathered before the first one is converted, because a conversion can put a
    // new widget in a child's place and would disturb stepping from sibling to sibling.
    std::vector<QWidget*> children;
    for (QWidget* c = GetFirstChild(dialog_); c; c = GetNextSibling(c)) children.push_back(c);
    for (QWidget* child : children) {
      Convert(child);
      if (failed_) return false;
    }
    return true;
  }

 private:
  void Convert(QWidget* child);
  bool MakeButtonKind(QWidget* child, const ConversionChoice& c);
  bool MakeControlKind(QWidget* target, const ConversionChoice& c, int id);
  void MakeList(QWidget* child, const ConversionChoice& c, int id);
  void AddList(lists::CNewListCtrl2* list);
  void AddStrip(lists::CColumnWnd* strip);

  QWidget* dialog_;
  Colors colors_;
  ConversionFlags flags_;
  bool is_view_;
  int* list_ctrl_id_;
  bool failed_ = false;
  ListStripPairing pairing_;
  std::vector<Dockable> dockables_;
};

void Walk::AddList(lists::CNewListCtrl2* list) {
  // The size before push_back is the index the new entry gets, so the position given to pairing_
  // and the index in dockables_ agree. With a list at 0 and a strip arriving as 1,
  // pairing_.AddStrip(1) returns 0 and dockables_[0].list is docked. Pushing first would shift
  // each position by one.
  const int strip = pairing_.AddList(int(dockables_.size()));
  dockables_.push_back({list, nullptr});
  if (strip >= 0) Dock(list, dockables_[size_t(strip)].strip);
}

void Walk::AddStrip(lists::CColumnWnd* strip) {
  const int list = pairing_.AddStrip(int(dockables_.size()));
  dockables_.push_back({nullptr, strip});
  if (list >= 0) Dock(dockables_[size_t(list)].list, strip);
}

// Makes the object of kind c on the owner-drawn widget target, which already
// has the converted caption and style; false when nothing took it over.
bool Walk::MakeControlKind(QWidget* target, const ConversionChoice& c, int id) {
  switch (c.kind) {
    case ControlKind::kCheckBox: {
      auto* box = TakeOver<controls::CNewCheckBox>(target, &failed_);
      if (!box) return false;
      box->ThreeState = c.three_state;
      box->TextColor = colors_.text;
      box->BackColor = colors_.back;
      return true;
    }
    case ControlKind::kGroupList:
      return TakeOver<controls::CNewGroupList>(target, &failed_) != nullptr;
    case ControlKind::kTextBox:
    case ControlKind::kHeadTextBox: {
      auto* box = TakeOver<CNewTextCtrl>(target, &failed_);
      if (!box) return false;
      const bool head = c.kind == ControlKind::kHeadTextBox;
      box->SetBkColor(head ? colors_.head_back : colors_.back);
      box->SetTextColor(head ? colors_.head_text : colors_.text);
      return true;
    }
    case ControlKind::kHtmlView: {
      auto* view = TakeOver<CNewHtmlCtrl>(target, &failed_);
      if (!view) return false;
      view->ModifyStyle(0, WS_VSCROLL);
      view->SetBkColor(colors_.back);
      return true;
    }
    case ControlKind::kHtmlText: {
      auto* text = TakeOver<CHtmlTextCtrl>(target, &failed_);
      if (!text) return false;
      text->BackColor = colors_.back;
      text->TextColor = colors_.text;
      text->AlignBottom = c.align_bottom;
      text->CenterVertically = c.center_vertically;
      // With -1 the control keeps its own BitmapId. IconIndex below is set in either case, to -1
      // when the caption has no symbol.
      if (c.icon_strip >= 0) text->BitmapId = unsigned(GetBitmapId(c.icon_strip));
      text->IconIndex = c.symbol;
      return true;
    }
    case ControlKind::kLinkList:
      return TakeOver<controls::CLinkButtonCtrl>(target, &failed_) != nullptr;
    case ControlKind::kColumnStrip: {
      auto* strip = TakeOver<lists::CColumnWnd>(target, &failed_);
      if (!strip) return false;
      // Reached only after the strip has taken over its widget, as AddStrip may dock it at once.
      AddStrip(strip);
      return true;
    }
    case ControlKind::kHeadline: {
      auto* headline = TakeOver<controls::CNewHeadlineCtrl>(target, &failed_);
      if (!headline) return false;
      headline->SideBySide = c.side_by_side;
      headline->BackColor = colors_.back;
      headline->TextColor = colors_.text;
      return true;
    }
    case ControlKind::kTabStrip: {
      auto* tabs = TakeOver<controls::CMyTabCtrl>(target, &failed_);
      if (!tabs) return false;
      tabs->BkColor = colors_.back;
      tabs->TextColor = colors_.text;
      return true;
    }
    case ControlKind::kTextWindow:
    case ControlKind::kBlueTextWindow:
    case ControlKind::kHeadTextWindow: {
      auto* window = TakeOver<CTextWnd>(target, &failed_);
      if (!window) return false;
      // The three kinds share one class and differ in colours: the dialog's, a fixed light blue
      // with black text, or the head window entries of the colour table.
      if (c.kind == ControlKind::kTextWindow) window->SetColors(colors_.back, colors_.text);
      else if (c.kind == ControlKind::kBlueTextWindow) window->SetColors(RGB(192, 220, 255), RGB(0, 0, 0));
      else window->SetColors(GetColor(ui::ColorSlot::kHeadWindowBack), GetColor(ui::ColorSlot::kHeadWindowText));
      window->SetImageList(GetBitmapId(c.icon_strip));
      window->SetBold(c.bold);
      return true;
    }
    case ControlKind::kButtonBar: {
      auto* bar = TakeOver<controls::CButtonBar>(target, &failed_);
      if (!bar) return false;
      bar->FrameMode = is_view_;
      // SetButtonsFromText gets no text passed in; Convert has put the caption on the target
      // before this point.
      if (!c.caption.empty()) bar->SetButtonsFromText();
      return true;
    }
    case ControlKind::kBitmapButton: {
      auto* button = TakeOver<CMyBitmapButton>(target, &failed_);
      if (!button) return false;
      // Without an up picture the button keeps the template's size, but it still counts as taken
      // over.
      if (button->LoadBitmaps(c.bitmap_up, c.bitmap_down)) button->SizeToContent();
      return true;
    }
    case ControlKind::kLine:
    case ControlKind::kGrayLine: {
      auto* line = TakeOver<controls::CLineCtrl>(target, &failed_);
      if (!line) return false;
      line->BackColor = colors_.back;
      if (c.kind == ControlKind::kGrayLine) line->LineColor = RGB(220, 220, 220);
      return true;
    }
    case ControlKind::kImageButton: {
      auto* image = TakeOver<controls::CImagelistButton>(target, &failed_);
      if (!image) return false;
      image->BackColor = colors_.back;
      image->SetImageSize(32);
      return true;
    }
    case ControlKind::kHoverButton: {
      auto* button = TakeOver<controls::CNewButtonCtrl2>(target, &failed_);
      if (!button) return false;
      // The icon follows from the command id, not from the caption.
      button->IconIndex = GetCommandIcon(uint32_t(id));
      // A plain look sets no colours here; the new style gets only the fill, the link look also
      // its two text colours.
      if (c.look == HoverLook::kLink) {
        button->LinkLook = true;
        button->FillColor = colors_.back;
        button->TextColor = GetColor(ui::ColorSlot::kLink);
        button->HoverTextColor = GetColor(ui::ColorSlot::kLinkHover);
      } else if (c.look == HoverLook::kNewStyle) {
        button->NewStyle = true;
        button->FillColor = colors_.back;
      }
      return true;
    }
    case ControlKind::kOwnerDrawStatic:
      // True although no object was made, so that Convert still finishes and repaints the target.
      return true;  // the dialog paints it
    default:
      // The kinds that Convert handles itself end before they get here.
      return false;
  }
}

// Makes the object for a list view and offers it for docking. A failed allocation stops the walk;
// a failed attach only gives the child up as unconverted.
void Walk::MakeList(QWidget* child, const ConversionChoice& c, int id) {
  lists::CNewListCtrl2* list = nullptr;
  bool attached = false;
  if (c.kind == ControlKind::kPictureList) {
    auto* pictures = new (std::nothrow) lists::CNewJpgListCtrl();
    list = pictures;
    if (pictures) {
      pictures->AutoDelete = true;
      attached = pictures->AttachDlgItem(id, dialog_);
    }
  } else {
    list = new (std::nothrow) lists::CNewListCtrl3();
    if (list) {
      list->AutoDelete = true;
      attached = list->AttachDlgItem(id, dialog_);
    }
  }
  if (!list) {
    failed_ = true;
    return;
  }
  if (!attached) {
    delete list;
    // Convert leaves out the border for list views, so the unconverted child gets it here.
    SetFlatBorder(child, WS_BORDER, 0);
    return;
  }
  // The list was attached by dialog and id, not through child, so from here on its own widget is
  // the one to use.
  SetFlatBorder(list->widget(), WS_BORDER, 0);
  if (c.kind == ControlKind::kMarkupList) list->SetSmallImages(GetBitmapId(c.icon_strip), 16);
  AddList(list);
  // Written for each converted list view, so with several of them the caller gets the id of the
  // last.
  if (list_ctrl_id_) *list_ctrl_id_ = id;
}

void Walk::Convert(QWidget* child) {
  const std::string class_name = GetWindowClassName(child);
  if (class_name.empty()) return;
  // The style is read before any border is set, so c.style does not contain a WS_BORDER added
  // below.
  const ConversionChoice c = ChooseConversion(class_name, GetStyle(child), GetWindowText(child), flags_);
  const int id = GetDlgCtrlID(child);
  // List views are left out because MakeList sets their border after attaching.
  if (c.border == Border::kFlat && c.kind != ControlKind::kMarkupList && c.kind != ControlKind::kPictureList)
    SetFlatBorder(child, WS_BORDER, 0);

  switch (c.kind) {
    case ControlKind::kKeep:
      if (QString::fromStdString(class_name).compare("Edit", Qt::CaseInsensitive) == 0) {
        Rect r = GetWindowRectInParent(child);
        // The top edge stays: a single-line edit of 25 pixels at top 100 ends at 120 instead of
        // 125.
        r.bottom = r.top + ConvertedEditHeight(GetStyle(child), r.Height());
        MoveWindow(child, r);
      }
      return;
    case ControlKind::kMarkupList:
    case ControlKind::kPictureList:
      MakeList(child, c, id);
      return;
    case ControlKind::kBitmapCombo:
      if (auto* combo = TakeOver<controls::CBitmapCombo>(child, &failed_)) combo->LoadImages(GetBitmapId(c.icon_strip), 16);
      return;
    case ControlKind::kBitmapList:
      if (auto* list = TakeOver<controls::CBitmapList>(child, &failed_)) list->LoadImages(GetBitmapId(c.icon_strip));
      return;
    default:
      break;
  }
  // child may have been replaced by now, so only target is used below; id was read beforehand for
  // the same reason.
  QWidget* target = OwnerDrawnTarget(child);
  if (!target) return;
  // Style and caption go on before the object is made, because some controls read their caption
  // while they are set up.
  SetStyle(target, c.style);
  SetWindowText(target, c.caption);
  if (!MakeControlKind(target, c, id)) return;
  // As under a Windows dialog, the dialog's background shows wherever a
  // control paints nothing (beside a check box's text, a button without
  // pictures).
  target->setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Has to follow SetStyle, which wrote the style from before the border; the border set on child
  // above may also have stayed with a replaced widget.
  if (c.border != Border::kUnchanged) SetFlatBorder(target, c.border == Border::kFlat ? WS_BORDER : 0, 0);
  target->update();
}

}  // namespace

// False means that a control object could not be allocated; a null dialog counts as done.
// list_ctrl_id may be null and is left untouched when no list view is converted.
bool ConvertDialogControls(QWidget* dialog, COLORREF back_color, COLORREF text_color, COLORREF head_back_color,
                           COLORREF head_text_color, bool convert_lists, bool is_view, bool picture_lists,
                           int* list_ctrl_id, bool convert_combos) {
  if (!dialog) return true;
  ConversionFlags flags;
  flags.convert_lists = convert_lists;
  flags.convert_combos = convert_combos;
  flags.picture_lists = picture_lists;
  Walk walk(dialog, Colors{back_color, text_color, head_back_color, head_text_color}, flags, is_view,
            list_ctrl_id);
  return walk.Run();
}

QWidget* OwnerDrawnTarget(QWidget* w) {
  // A widget that is already owner-drawn is used as it is, and null is passed through.
  if (!w || dynamic_cast<OwnerDrawWidget*>(w)) return w;
  auto* replacement = new OwnerDrawWidget(w->parentWidget());
  if (ReplaceControl(w, replacement)) return replacement;
  // The replacement did not get into the dialog, so it is removed again and the caller leaves the
  // child alone.
  delete replacement;
  return nullptr;
}

void SetFlatBorder(QWidget* w, uint32_t style, uint32_t ex_style) {
  if (!w) return;
  // The old border bits are cleared first, so passing 0 removes a border and passing WS_BORDER
  // sets one whatever was there before.
  SetStyle(w, (GetStyle(w) & ~WS_BORDER) | style);
  SetExStyle(w, (GetExStyle(w) & ~(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) | ex_style);
  const bool border = GetStyle(w) & WS_BORDER;
  // A QFrame draws its own line, so it needs no overlay.
  if (auto* frame = qobject_cast<QFrame*>(w)) {
    frame->setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    frame->setLineWidth(1);
    return;
  }
  // Other widgets get the line from a frame laid over them that lets the
  // mouse through.
  auto* overlay = w->findChild<QFrame*>(kBorderName, Qt::FindDirectChildrenOnly);
  if (!border) {
    // overlay may be null when there never was a border; delete accepts that.
    delete overlay;
    return;
  }
  if (!overlay) {
    overlay = new QFrame(w);
    overlay->setObjectName(kBorderName);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setFrameStyle(QFrame::Box | QFrame::Plain);
    overlay->setLineWidth(1);
  }
  // Done on each call, so an overlay from an earlier call is fitted to the widget's present size.
  overlay->setGeometry(0, 0, w->width(), w->height());
  overlay->show();
}

}  // namespace dialog
