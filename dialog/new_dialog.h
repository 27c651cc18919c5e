// CNewDialog is the base of every dialog and view of the program: a dialog
// made from its template whose standard controls are turned into the
// program's own controls by their caption tags (convert_controls.h), painted
// in the colours of the colour table, with an optional content area and a
// header bitmap.
//
// Use: derive, set the members below in the constructor (before the window
// exists), then run it modally with DoModal() (returns IDOK, IDCANCEL or the
// code given to EndDialog; -1 without the template) or modelessly with
// Create(template_id, parent) as a child window (a view). Override
// DoDataExchange with the exchange functions of ui/dialog_ddx.h; override
// OnInitDialog and call CNewDialog::OnInitDialog first: when it returns the
// controls are converted and hold the exchanged values. Converted controls own
// themselves and go with their windows; reach them by control id through
// GetControl<T>(id) or GetListCtrl(id).
//
// OnInitDialog: the exchange (values into controls), the translation of
// captions while a language other than 0 is loaded, the content area from
// static IDC_CONTENT (kept in ContentRect in client coordinates and hidden), the
// conversion while LibraryOption is on, Initialized, and the exchange again so
// that it reaches the converted controls.
//
// Painting: without a content area the dialog is filled with BackColor (views
// by their frame flags); with one, the area is BackColor framed in FrameColor
// and the rest OuterColor; at UI style level 2 the area has round corners
// (10 x 10) that show OuterColor. The header bitmap stands at (8, 6). Text
// statics are painted with DrawTextBox in BackColor and TextColor (grey when
// disabled). GUI thread of the dialog only; nothing fails loudly: a missing
// header bitmap leaves the header empty.
#ifndef PENNARO_DIALOG_NEW_DIALOG_H_
#define PENNARO_DIALOG_NEW_DIALOG_H_

#include <memory>

#include "wnd/dialog.h"
#include "wnd/image_list.h"
#include "wnd/win.h"

namespace lists {
class CNewListCtrl2;
}

namespace dialog {

using wnd::COLORREF;

class CNewDialog : public wnd::Dialog {
 public:
  explicit CNewDialog(int template_id = 0, QWidget* parent = nullptr);
  ~CNewDialog() override;

  bool OnInitDialog() override;
  void OnPaint(wnd::Dc& dc) override;
  bool OnDrawItem(int id, wnd::DrawItemStruct& dis) override;
  void OnDestroy() override;

  // The converted control with that id, when it is a T.
  template <class T>
  T* GetControl(int id) const {
    return dynamic_cast<T*>(wnd::WindowFromWidget(GetDlgItem(id)));
  }
  // The list control the conversion (or the dialog) put in place of list view id.
  lists::CNewListCtrl2* GetListCtrl(int id) const;

  COLORREF OuterColor;
  COLORREF BackColor;
  COLORREF FrameColor;
  COLORREF TextColor;
  COLORREF HeadBackColor;
  COLORREF HeadTextColor;
  wnd::Rect ContentRect;
  bool ConvertLists = true;
  bool ConvertCombos = true;
  bool PictureLists = false;
  int ListCtrlId = 0;
  int HeaderBitmapId = 0;
  // Loaded at the first painting after HeaderBitmapId is set; reset it to
  // load another bitmap.
  std::unique_ptr<wnd::ImageList> HeaderImages;
  bool IsView = false;
  bool Initialized = false;

 protected:
  // Replaces the dialog's caption and each child's text by its translation;
  // with widen, short children (not of a view) get the width the longer text
  // needs.
  void TranslateControls(bool widen);
  // Takes ContentRect from static IDC_CONTENT and hides it.
  void TakeContentArea();
  // Paints an owner-drawn static as the dialog's text (also the pages' form).
  static void DrawStaticText(const wnd::DrawItemStruct& dis, COLORREF back, COLORREF text);

 private:
  void PaintHeader(wnd::Dc& dc);
};

}  // namespace dialog

#endif  // PENNARO_DIALOG_NEW_DIALOG_H_
