// Dialogs made from templates. A modal dialog runs its own loop until
// EndDialog and returns the end code (IDOK, IDCANCEL or the caller's own); it
// opens centred over its owner (modal_owner.h: the parent's window, or without
// a shown one the topmost dialog or the main window), and when it ends the
// owner is active again with the focus where it was. A modeless one (a view)
// is a child window of its parent and lives until it is destroyed, at the
// latest with its Dialog object. After the controls exist OnInitDialog runs,
// whose default moves the data into the controls (DoDataExchange with save
// false); OnOK moves it back (save true) and ends with IDOK only when that
// succeeds.
// Keys as on Windows: Enter presses the focused push button (owner-drawn ones
// too) or else the default button (IDOK when there is none); Escape and the
// close box send IDCANCEL.
// DoModal returns -1 when the template is missing. GUI thread only: another
// thread runs a dialog through RunOnGuiThread (gui_thread.h).
#ifndef PENNARO_WND_DIALOG_H_
#define PENNARO_WND_DIALOG_H_

#include <QDialog>

#include <cstdint>
#include <string>

#include "wnd/list_boxes.h"

#include "wnd/window.h"

namespace wnd {

class Dialog;

// One direction of the data exchange; Fail marks a value the user must mend
// (the focus goes to that control, or to the one last exchanged) and stops
// the exchange.
class DataExchange {
 public:
  DataExchange(Dialog* dialog, bool save) : dialog_(dialog), save_(save) {}
  bool save() const { return save_; }
  bool failed() const { return failed_; }
  Dialog* dialog() const { return dialog_; }
  QWidget* Control(int id) const;
  void Fail(int id);
  void Fail() { Fail(last_id_); }
  // The id of the control the exchange asked for last.
  int last_id() const { return last_id_; }

 private:
  Dialog* dialog_;
  bool save_;
  bool failed_ = false;
  mutable int last_id_ = 0;
};

// Window text of an edit, label or button.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// A check box: 0 off, 1 on, 2 indeterminate.
void DDX_Check(DataExchange& dx, int id, int& value);
// The selected index of a combo or list box, -1 for none.
void DDX_CBIndex(DataExchange& dx, int id, int& value);
void DDX_LBIndex(DataExchange& dx, int id, int& value);
// The text of a combo box: saved from its edit field, or for a drop-down list
// from the selected item (empty when none); loaded by selecting the first
// item that begins with the value (CBString) or equals it (CBStringExact),
// else, for an editable combo, as the edit field's text.
void DDX_CBString(DataExchange& dx, int id, std::string& value);
void DDX_CBStringExact(DataExchange& dx, int id, std::string& value);
// The selected item's text of a list box; loading selects the first item that
// begins with the value and leaves the selection when none does.
void DDX_LBString(DataExchange& dx, int id, std::string& value);
// The radio buttons of the WS_GROUP run that starts at id: the index of the
// checked one among them (-1 for none). Loading checks that one and clears the
// others. A run without radio buttons changes nothing and is reported on
// stderr once.
void DDX_Radio(DataExchange& dx, int id, int& value);
// The item data word of a combo or list box's selection (CB_ERR for none);
// loading selects the first item with that data, or none.
void DDX_ItemData(DataExchange& dx, int id, intptr_t& value);
// Loading limits what can be typed into the edit or editable combo box to
// max_chars characters.
void DDX_LimitText(DataExchange& dx, int id, int max_chars);

// The widget of a dialog: paints through the Dialog's OnPaint, reads Enter
// and Escape, hands right clicks on it and its plain children to OnContextMenu
// and turns its close box into IDCANCEL.
class DialogWidget : public QDialog {
 public:
  DialogWidget(Dialog* owner, QWidget* parent, bool child);
  ~DialogWidget() override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Tab in a dialog window walks its script's order (tab_order.h); a child
  // dialog hands it to the dialog around it, and a view inside the main window
  // leaves it to the window's own order, which leads on to its other panes.
  bool focusNextPrevChild(bool next) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  Dialog* owner_;
};

class Dialog : public Window {
 public:
  explicit Dialog(int template_id = 0, QWidget* parent = nullptr);
  ~Dialog() override;

  int template_id() const { return template_id_; }
  void SetTemplateId(int id) { template_id_ = id; }

  // Builds the window from the template and runs it modally.
  int DoModal();
  // Builds the window as a child of parent (a view) and shows it.
  bool Create(int template_id, QWidget* parent);
  void EndDialog(int code);
  bool IsModal() const { return running_modal_; }

  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& /*dx*/) {}
  bool UpdateData(bool save = true);
  virtual void OnOK();
  virtual void OnCancel();
  // Painting, the background included; the default fills with the window
  // colour.
  virtual void OnPaint(Dc& dc);

  // The default push button: Enter presses it, and it looks like one.
  void SetDefID(int id);
  int GetDefID() const;
  void GotoDlgCtrl(QWidget* control);

  bool OnCommand(uint32_t id, int code) override;

 private:
  friend class DialogWidget;
  bool Build(QWidget* parent, bool child);

  int template_id_;
  QWidget* parent_;
  bool running_modal_ = false;
  bool ended_ = false;
  int end_code_ = IDCANCEL;
};

}  // namespace wnd

#endif  // PENNARO_WND_DIALOG_H_
