// CNewListCtrl2 is the library's report list: typed columns, item data, check
// and selection states, an optional footer strip kept in step with the column
// widths and scroll offset, Delete/Return commands and a selection message to
// the parent (WM_LISTSELCHANGED, posted with the row or -1 and the control id
// whenever a row's selected state changes). Rows and columns live in a
// ListModel; sorting, widths, totals go through the model's functions with
// this control's GetDisplayText, which subclasses override. The widget is a
// ListView; AttachDlgItem puts one in place of a template's list view.
// GUI thread only. Nothing throws; operations on missing rows do nothing.
#ifndef PENNARO_CONTROLS_NEW_LIST_CTRL2_H_
#define PENNARO_CONTROLS_NEW_LIST_CTRL2_H_

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/column_wnd.h"
#include "controls/list_model.h"
#include "controls/list_view.h"
#include "platform/qt/window.h"

namespace controls {

inline constexpr uint32_t WM_LISTSELCHANGED = wnd::WM_USER + 102;

class CNewListCtrl2 : public wnd::Window, public ListViewClient {
 public:
  CNewListCtrl2() = default;
  ~CNewListCtrl2() override;

  // Replaces the parent's template list view with id by this control's view.
  bool AttachDlgItem(int id, QWidget* parent);
  bool Create(QWidget* parent, const wnd::Rect& r, int id);
  ListView* view() const { return view_; }
  ListModel& model() { return model_; }
  const ListModel& model() const { return model_; }

  virtual std::string GetDisplayText(int row, int column) const { return model_.GetCellText(row, column); }
  virtual int GetCellTextWidth(int row, int column) const;
  virtual void SetColumnCount(int count);

  bool SetColumn(int column, std::string_view title, int format, int type);
  bool SetColumnFromString(int column, int string_id, int format, int type);
  void SetColumnFormat(int column, int format);
  int GetColumnFormat(int column) const { return model_.GetColumnFormat(column); }
  std::string GetColumnTitle(int column) const { return model_.GetColumnTitle(column); }
  void SetColumnType(int column, int type) { model_.SetColumnType(column, type); }

  int InsertRow(std::string_view text, int image, int index = -1);
  void PutCellText(int row, int column, std::string_view text);
  void SetCellText(int row, int column, std::string_view text, int image = -1);
  std::string GetCellText(int row, int column) const { return model_.GetCellText(row, column); }
  void SetCellImage(int row, int column, int image) { model_.SetCellImage(row, column, image); }
  int GetCellImage(int row, int column) const { return model_.GetCellImage(row, column); }
  void SetItemData(int row, int32_t data) { model_.SetItemData(row, data); }
  int32_t GetItemData(int row) const { return model_.GetItemData(row); }
  int FindRowByData(int32_t data) const { return model_.FindRowByData(data); }
  bool DeleteRow(int row);
  int GetItemCount() const { return model_.RowCount(); }

  int GetNextSelected(int* position) const;
  void SelectOnly(int row);
  void EnsureRowVisible(int row, bool select);
  void ScrollToEnd() { EnsureRowVisible(model_.RowCount() - 1, false); }
  bool IsRowSelected(int row) const { return model_.IsRowSelected(row); }
  void SetRowSelected(int row, bool on);
  void SetCheckBoxes(bool on) { CheckBoxes = on; }
  bool GetCheckBoxes() const { return CheckBoxes; }
  void SetMultiSelect(bool on) { multi_select_ = on; }

  void SetFooterWnd(CColumnWnd* strip) { Footer = strip; }
  bool HasFooter() const { return Footer != nullptr; }
  void SetContextMenu(int menu_id, wnd::Window* target) {
    MenuId = menu_id;
    MenuTarget = target;
  }

  void Sort(int column, const std::function<int(int32_t, int32_t)>& compare = nullptr);
  void AutoSizeColumns(int stretch_column);
  void SetColumnWidths(int stretch_column, const std::vector<std::string>* samples);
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

  // ListViewClient. The base paints the raw texts; the markup list overrides.
  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;
  void RowPressed(int row, Qt::KeyboardModifiers mods, bool right) override;
  void HeaderClicked(int column) override { Sort(column); }
  bool KeyPressed(int key) override;
  void ViewResized(int width, int height) override;
  void HScrolled(int pos) override;
  int RowCount() const override { return model_.RowCount(); }

  // Column rectangles of a row in view coordinates (left edge less the
  // horizontal scroll position).
  wnd::Rect CellRect(int row, int column, int top) const;
  // Paints every row into an image from its top, as the view paints them.
  void Render(QImage* image);

 protected:
  wnd::LogFont ListFont() const;
  void SyncHeader();
  void Refresh();
  void PostMessageToParent(uintptr_t wparam);

 private:
  QPointer<ListView> view_;  // the parent may destroy the view first
  ListModel model_;
  bool multi_select_ = false;
  bool own_view_ = false;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_NEW_LIST_CTRL2_H_
