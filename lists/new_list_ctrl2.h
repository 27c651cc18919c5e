// CNewListCtrl2 is the library's report list: typed columns, item data, check
// and selection states, an optional footer strip kept in step with the column
// widths and scroll offset, keys for the selected row and a selection message
// to the parent (WM_LISTSELCHANGED, posted with the row or -1 and the control
// id whenever a row's selected state changes). Rows and columns live in a
// ListModel; sorting, widths, totals go through the model's functions with the
// texts this control shows (ShownText, which subclasses override). The widget
// is a ListView; AttachDlgItem puts one in place of a template's list view.
//
// Keys of the selected row (the focused one when it is selected): Return posts
// ReturnCommand when that is set, else tells the parent what opening the row
// with the mouse tells (NM_DBLCLK, or NM_CLICK in a one-click-activate list,
// then LVN_ITEMACTIVATE) and, when the parent takes none of them or no row is
// selected, goes on to the dialog. Delete posts DeleteCommand to the parent
// (the dialog's button or the view's command of that id) unless that button
// or the command's update handler is disabled; with DeleteCommand 0 the key
// goes on. The context-menu key and Shift+F10 open the context menu at the
// row. In icon mode the arrows move among the icons as they stand. A list
// that takes the focus other than by a click, with no row selected, selects
// the row its focus mark rings, so these keys act on it at once.
//
// It behaves as the list view does: extended styles with their Windows bits
// (full-row select, grid lines, check boxes, sub-item images), image lists
// (small, normal, state) drawn through the drawing wrapper, check boxes that
// a click on the box or the space bar flips, keyboard navigation with Shift
// and Ctrl, header clicks that sort while the header is sortable, and the
// notifications NM_CLICK, NM_DBLCLK, LVN_ITEMCHANGED, LVN_ITEMACTIVATE and
// LVN_BEGINDRAG sent to the parent as WM_NOTIFY (see list_styles.h). A drag
// is the owner's to run; the list marks the drop row (LVIS_DROPHILITED).
// GUI thread only. Nothing throws; operations on missing rows do nothing.
#ifndef PENNARO_LISTS_NEW_LIST_CTRL2_H_
#define PENNARO_LISTS_NEW_LIST_CTRL2_H_

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/column_wnd.h"
#include "lists/list_model.h"
#include "lists/list_print.h"
#include "lists/list_selection.h"
#include "lists/list_sort.h"
#include "lists/list_styles.h"
#include "lists/list_view.h"
#include "wnd/image_list.h"
#include "wnd/window.h"
#include "store/list_column.h"

class QMenu;

namespace lists {

inline constexpr uint32_t WM_LISTSELCHANGED = wnd::WM_USER + 102;

class CNewListCtrl2 : public wnd::Window, public ListViewClient, public ShownTexts, private ListRowsWatcher {
 public:
  CNewListCtrl2() { model_.SetRowsWatcher(this); }
  ~CNewListCtrl2() override;

  // Replaces the parent's template list view with id by this control's view.
  bool AttachDlgItem(int id, QWidget* parent);
  bool Create(QWidget* parent, const wnd::Rect& r, int id);

  // Styles. SetListStyles adds LVS_SHOWSELALWAYS, full-row select and sub-item
  // images; the attach and create paths call it.
  void SetListStyles();
  void EnableOneClickActivate() { AddExtendedStyle(LVS_EX_ONECLICKACTIVATE); }
  void AddExtendedStyle(uint32_t bits);
  uint32_t GetExtendedStyle() const { return ex_style_; }
  void EnableGridLines();
  // A sortable header (no LVS_NOSORTHEADER) has button sections (HDS_BUTTONS)
  // whose click sorts by that column.
  void SetSortableHeader(bool on);
  bool IsSortableHeader() const;
  uint32_t GetHeaderStyle() const { return header_style_; }
  ListView* view() const { return view_; }
  ListModel& model() { return model_; }
  const ListModel& model() const { return model_; }

  // The text a cell shows: here its stored text; a list with markup shows it
  // without. Sorting reads it this way, other readers through GetDisplayText.
  std::string_view ShownText(int row, int column, std::string& scratch) const override {
    (void)scratch;
    return model_.CellText(row, column);
  }
  std::string GetDisplayText(int row, int column) const {
    std::string scratch;
    return std::string(ShownText(row, column, scratch));
  }
  virtual int GetCellTextWidth(int row, int column) const;
  virtual void SetColumnCount(int count);

  bool SetColumn(int column, std::string_view title, int format, ColumnType type);
  bool SetColumnFromString(int column, int string_id, int format, ColumnType type);
  void SetColumnFormat(int column, int format);
  int GetColumnFormat(int column) const { return model_.GetColumnFormat(column); }
  std::string GetColumnTitle(int column) const { return model_.GetColumnTitle(column); }
  void SetColumnType(int column, ColumnType type) { model_.SetColumnType(column, type); }
  // Titles from strings first, first + 1, ...; a string that is missing keeps
  // its column as it is. Always true.
  bool SetColumnTitles(int first_string_id);
  // The columns of a list's table (store/list_column.h): all of them in order,
  // or those whose indices `shown` lists, in its order; titles from their
  // strings. ColumnSamples gives the same columns' width samples ("" where a
  // column has none), which SetColumnWidths with the table measures.
  void SetColumns(std::span<const store::ListColumnSpec> table, const std::vector<int>* shown = nullptr);
  static std::vector<std::string> ColumnSamples(std::span<const store::ListColumnSpec> table,
                                                const std::vector<int>* shown = nullptr);

  int InsertRow(std::string_view text, int image, int index = -1);
  int InsertRowFromString(int string_id, int image, int index = -1);
  void PutCellText(int row, int column, std::string_view text);
  void SetCellText(int row, int column, std::string_view text, int image = -1);
  void SetCellTextFromString(int row, int column, int string_id);
  std::string GetCellText(int row, int column) const { return model_.GetCellText(row, column); }
  void SetCellImage(int row, int column, int image);
  int GetCellImage(int row, int column) const { return model_.GetCellImage(row, column); }
  void SetItemImage(int row, int image) { SetCellImage(row, 0, image); }
  int GetItemImage(int row) const { return GetCellImage(row, 0); }
  void SetItemData(int row, int32_t data) { model_.SetItemData(row, data); }
  int32_t GetItemData(int row) const { return model_.GetItemData(row); }
  int FindRowByData(int32_t data) const { return model_.FindRowByData(data); }
  bool DeleteRow(int row);
  int GetItemCount() const { return model_.RowCount(); }
  int GetSelectedCount() const;

  int GetNextSelected(int* position) const;
  void SelectOnly(int row);
  // The rows the user chose, by their item data: the selected ones and the
  // one with the focus. Taken before the rows are read anew and handed back
  // after, it keeps the choice on the same records wherever their rows now
  // stand; RestoreChoice selects exactly the rows it names (rows that are gone
  // are passed over) and gives the focus back to its row.
  struct Choice {
    std::vector<int32_t> selected;  // sorted
    std::optional<int32_t> focused;
  };
  Choice GetChoice() const;
  void RestoreChoice(const Choice& choice);
  void EnsureRowVisible(int row, bool select);
  void ScrollToEnd() { EnsureRowVisible(model_.RowCount() - 1, false); }
  bool IsRowSelected(int row) const { return model_.IsRowSelected(row); }
  void SetRowSelected(int row, bool on);
  // The row with the focus, -1 when none has it; setting it takes it from the
  // other rows.
  int GetFocusedRow() const { return model_.FocusedRow(); }
  void SetFocusedRow(int row);
  // Turns LVS_EX_CHECKBOXES on or off; the check-box images come from bitmap
  // GetBitmapId(1) (13 pixels wide: unchecked, checked).
  void SetCheckBoxes(bool on);
  bool GetCheckBoxes() const { return CheckBoxes; }
  // The check of a row; a change is reported as LVN_ITEMCHANGED with the state
  // image (1 unchecked, 2 checked), never as WM_LISTSELCHANGED.
  void SetCheck(int row, bool on);
  bool GetCheck(int row) const { return model_.IsRowChecked(row); }
  // The insertion mark while rows are dragged; drawn by the markup list.
  void SetDropHilited(int row, bool on);
  bool IsDropHilited(int row) const { return model_.IsRowDropHilited(row); }
  // Multi-select is the absence of LVS_SINGLESEL in the view's style.
  void SetMultiSelect(bool on);
  bool IsMultiSelect() const;

  // Image lists. SetSmallImages(0) removes the small list; otherwise the
  // bitmap's 16x16 images (key colour 0x800080) become SmallImages and the
  // small list; a bitmap that does not load leaves the list without images.
  // The colour depth of the Windows design has no meaning here (images are
  // ARGB) and is ignored. CreateImages makes SmallImages the normal list.
  void SetSmallImages(int bitmap_id, int colors);
  void CreateImages(int bitmap_id, int colors, int width, int height);
  // An image list the caller keeps alive (the shared image list, say); null
  // removes it. Kinds LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE.
  void SetImageList(const wnd::ImageList* list, int kind);
  const wnd::ImageList* GetImageList(int kind) const;

  // Icon mode: each row shows its normal image with the text of column 0
  // centred below it (up to two lines), in cells a little wider than the
  // image, arranged from the top and again after every resize (list_view.h).
  // False, and rows as before, without a normal image list.
  bool SetIconView();
  // Lays the icons out again from the top.
  void ArrangeIcons();
  void PaintIconItem(wnd::Dc& dc, int item, const wnd::Rect& cell) override;

  void SetFooterWnd(CColumnWnd* strip) { Footer = strip; }
  bool HasFooter() const { return Footer != nullptr; }
  // A right click shows the first pop-up of menu resource MenuId at the
  // click, its commands going to MenuTarget; without either nothing shows.
  // The menu deletes itself when it closes; returned for tests.
  QMenu* ShowContextMenu(wnd::Point pt);
  // The context-menu key and Shift+F10: the same menu at the selected row
  // (scrolled into view), or at the list's top left when none is selected.
  QMenu* ShowKeyboardContextMenu();
  void SetContextMenu(int menu_id, wnd::Window* target) {
    MenuId = menu_id;
    MenuTarget = target;
  }

  void Sort(int column, const std::function<int(int32_t, int32_t)>& compare = nullptr);
  void AutoSizeColumns(int stretch_column);
  void SetColumnWidths(int stretch_column, const std::vector<std::string>* samples);
  void SetColumnWidths(int stretch_column, std::span<const store::ListColumnSpec> table,
                       const std::vector<int>* shown = nullptr);
  void SetColumnWidthsInDigits(int stretch_column, const std::vector<int>* counts);
  void SetEqualColumnWidths();
  int GetColumnWidthInDigits(int column) const;
  void FitColumns(int width, int height);
  void ComputeFooterTotals(int column, int kind, std::string_view unit = {});

  // The width of a text in the list's font.
  int StringWidth(std::string_view text) const;
  // The display texts through this control's override.
  std::function<std::string(int, int)> DisplayText() const {
    return [this](int r, int c) { return GetDisplayText(r, c); };
  }

  bool MenuViaFrame = false;
  int StretchColumn = -1;
  int SortColumn = 0;
  bool CheckBoxes = false;
  CColumnWnd* Footer = nullptr;
  int MenuId = 0;
  wnd::Window* MenuTarget = nullptr;
  bool TieBreak = true;
  bool GridLines = false;
  int DeleteCommand = 0;
  int ReturnCommand = 0;

  wnd::ImageList SmallImages;

  // ListViewClient. The base paints as the list view does (check box, column-0
  // and sub-item images, raw texts); the markup list overrides PaintRows.
  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;
  void PaintGridLines(wnd::Dc& dc, int top, int height) override;
  void RowPressed(int row, wnd::Point pt, Qt::KeyboardModifiers mods, bool right) override;
  void RowReleased(int row, wnd::Point pt) override;
  void RowDoubleClicked(int row, wnd::Point pt) override;
  void RowDragged(int row, wnd::Point start) override;
  void HeaderClicked(int column) override;
  bool KeyPressed(int key, Qt::KeyboardModifiers mods) override;
  // WM_GETDLGCODE: the arrows, and Return too while it opens a row
  // (ReturnCommand is set or a row is selected), so the dialog then marks no
  // button as the one Return presses.
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void ViewResized(int width, int height) override;
  void HScrolled(int pos) override;
  int RowCount() const override { return model_.RowCount(); }
  int FocusedRow() const override { return GetFocusedRow(); }
  // A list that takes the focus with no row selected selects its ringed row,
  // so the keys act on the row the mark shows.
  void FocusTaken(int ringed) override;

  // Column rectangles of a row in view coordinates (left edge less the
  // horizontal scroll position).
  wnd::Rect CellRect(int row, int column, int top) const;
  // LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL of column 0 (check-box and icon areas
  // taken off the label); other columns give their cell for every kind.
  wnd::Rect ItemRect(int row, int column, int kind, int top) const;
  // Paints every row into an image from its top, as the view paints them.
  void Render(QImage* image);

  // Printing in the plain layout (list_print.cpp): Arial in a fixed line grid,
  // a page head with "Seite p/n", a navy separator and title row, shaded rows
  // and the footer strip's texts as the last line. The font shrinks to 6
  // points at the least while the columns are wider than the page and the
  // printer's fit-to-page flag is set. False when there are no rows, the
  // dialog is cancelled or a page cannot be started; no message is shown.
  bool PrintList(const CListPrintInfo& info);
  // Rows first..last without the footer; false when last < first.
  bool PrintRange(const CPrintRangeInfo& info);
  // Into a job its owner started: returns the place below the printed list
  // for the owner to go on from, or -1 when nothing could be printed.
  int PrintToPrinter(const CPrintIntoInfo& info);
  // One printed line: a data row, the title row (-1) or the footer row (-2),
  // each column widths[c] wide and gap apart.
  virtual void PrintRow(wnd::Dc& dc, const wnd::Rect& r, const std::vector<int>& widths, int gap, int row,
                        bool shaded);
  virtual int GetPrintTextWidth(wnd::Dc& dc, std::string_view text) const;
  void PrintPageHead(wnd::Dc& dc, const wnd::Rect& r, int page, int pages, const std::string& title,
                     int font_size);
  void PrintSeparatorLine(wnd::Dc& dc, const wnd::Rect& r);
  static wnd::Rect GetPrintLineRect(int line, const wnd::Rect& area, int line_height);

 protected:
  wnd::LogFont ListFont() const;
  void SyncHeader();
  void PostMessageToParent(uintptr_t wparam);
  // Sends WM_NOTIFY with code to the parent; returns the parent's answer.
  intptr_t Notify(int code, int row, wnd::Point pt = {}, uint32_t new_state = 0, uint32_t old_state = 0);
  // Offers the notification to the parent; false when nothing there took it.
  bool NotifyTaken(int code, int row, wnd::Point pt);
  const wnd::ImageList* CheckBoxImages() const { return state_list_; }

 private:
  struct PlainPrint;
  // The plain layout into a started job; false when a page could not be
  // started (the printer has then released its device context).
  bool PrintPlain(CPrinter& printer, const PlainPrint& job, int* end_y);
  // The rows of job in a job of its own, started and ended with the page
  // settings of info.
  bool PrintPlainJob(const CListPrintInfo& info, PlainPrint job);

  NmListView MakeNotify(int code, int row, wnd::Point pt, uint32_t new_state, uint32_t old_state) const;
  // The row the keys act on: the focused row when it is selected, else the
  // first selected one, else -1.
  int ActiveRow() const;
  // A point inside the row's label (view coordinates), where a key's menu opens.
  wnd::Point RowPoint(int row) const;
  bool ReturnPressed();
  bool DeletePressed();
  uint32_t RowState(int row) const;
  void ReportStateChange(int row, uint32_t old_state);
  // Keys and clicks scroll the focus into view; SelectOnly does not.
  void ApplySelection(const SelectionStep& step, bool scroll = true);
  void ToggleCheck(int row);
  void SyncStyleFromView();
  // Rows changed, by the control or straight in the model: the view's scroll
  // range and rows follow.
  void RowsChanged() override;

  QPointer<ListView> view_;  // the parent may destroy the view first
  ListModel model_;
  bool own_view_ = false;
  uint32_t ex_style_ = 0;
  uint32_t header_style_ = HDS_BUTTONS;
  int anchor_ = -1;  // where a Shift selection starts
  const wnd::ImageList* small_list_ = nullptr;
  const wnd::ImageList* normal_list_ = nullptr;
  const wnd::ImageList* state_list_ = nullptr;
  wnd::ImageList state_images_;
};

}  // namespace lists

#endif  // PENNARO_LISTS_NEW_LIST_CTRL2_H_
