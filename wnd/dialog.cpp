/*
 * Builds dialog windows from templates, runs them modally or as child windows, and moves values
 * between their controls and the program's variables. Build creates a DialogWidget, fills it from
 * the template and attaches it to the Dialog. The widget sends Return, Escape, the close box and
 * Qt's own reject as WM_COMMAND, and OnCommand routes IDOK and IDCANCEL to OnOK and OnCancel.
 * Their defaults lead to EndDialog, which records the code and stops the modal loop so that
 * DoModal can remove the window and return it. The DDX functions share one DataExchange, whose
 * save and failed flags decide whether a call loads, saves or does nothing.
 */
#include "wnd/dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <utility>
#include <vector>

#include "wnd/dialog_keys.h"
#include "wnd/modal_owner.h"
#include "wnd/resources.h"
#include "wnd/tab_order.h"
#include "wnd/template_controls.h"
#include "wnd/template_diagnostics.h"

namespace wnd {

// ---- data exchange ----

QWidget* DataExchange::Control(int id) const {
  // Noted even when the lookup finds nothing, so that Fail() without an id refers to the control
  // asked for last.
  last_id_ = id;
  return dialog_ ? dialog_->GetDlgItem(id) : nullptr;
}

void DataExchange::Fail(int id) {
  failed_ = true;
  if (QWidget* w = Control(id)) w->setFocus();
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  QWidget* w = dx.Control(id);
  // After a failure the later exchanges leave their variables and controls as they are, and the
  // focus stays on the control that failed.
  if (!w || dx.failed()) return;
  if (dx.save()) value = GetWindowText(w);
  else SetWindowText(w, value);
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  auto* box = qobject_cast<QCheckBox*>(dx.Control(id));
  if (!box || dx.failed()) return;
  if (dx.save()) {
    value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
  } else {
    // Values other than 1 and 2 clear the box, so 5 or -1 loads as unchecked.
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  }
}

void DDX_CBIndex(DataExchange& dx, int id, int& value) {
  QWidget* w = dx.Control(id);
  if (!w || dx.failed() || GetCount(w) < 0) return;
  if (dx.save()) value = GetCurSel(w);
  else SetCurSel(w, value);
}

void DDX_LBIndex(DataExchange& dx, int id, int& value) { DDX_CBIndex(dx, id, value); }

namespace {

void ComboString(DataExchange& dx, int id, std::string& value, bool exact) {
  auto* combo = qobject_cast<QComboBox*>(dx.Control(id));
  if (!combo || dx.failed()) return;
  if (dx.save()) {
    value = GetWindowText(combo);
    return;
  }
  const int found = exact ? FindStringExact(combo, -1, value) : FindString(combo, -1, value);
  // With no match in a combo that is not editable, the old selection stays.
  if (found >= 0) SetCurSel(combo, found);
  else if (combo->isEditable()) SetWindowText(combo, value);
}

// The radio buttons from first up to the next control with WS_GROUP.
std::vector<QRadioButton*> RadioRun(QWidget* first) {
  std::vector<QRadioButton*> run;
  for (QWidget* c = first; c; c = GetNextSibling(c)) {
    // The first control may carry WS_GROUP itself as the start of the run, so only a later one
    // ends it. Controls of other kinds in between are passed over and take no index.
    if (c != first && (GetStyle(c) & WS_GROUP)) break;
    if (auto* r = qobject_cast<QRadioButton*>(c)) run.push_back(r);
  }
  return run;
}

}  // namespace

void DDX_CBString(DataExchange& dx, int id, std::string& value) { ComboString(dx, id, value, false); }
void DDX_CBStringExact(DataExchange& dx, int id, std::string& value) { ComboString(dx, id, value, true); }

void DDX_LBString(DataExchange& dx, int id, std::string& value) {
  auto* list = qobject_cast<QListWidget*>(dx.Control(id));
  if (!list || dx.failed()) return;
  if (dx.save()) {
    value = GetItemText(list, GetCurSel(list));
  } else if (const int found = FindString(list, -1, value); found >= 0) {
    SetCurSel(list, found);
  }
}

void DDX_Radio(DataExchange& dx, int id, int& value) {
  QWidget* first = dx.Control(id);
  if (!first || dx.failed()) return;
  const std::vector<QRadioButton*> run = RadioRun(first);
  if (run.empty()) {
    ReportTemplateProblem(GetDlgCtrlID(dx.dialog()->widget()), id, "the WS_GROUP run has no radio buttons");
    return;
  }
  if (dx.save()) {
    value = -1;
    for (size_t i = 0; i < run.size(); ++i) {
      if (run[i]->isChecked()) value = int(i);
    }
    return;
  }
  // An exclusive group keeps one button checked; clearing needs it lifted.
  QButtonGroup* group = run[0]->group();
  const bool exclusive = group && group->exclusive();
  if (exclusive) group->setExclusive(false);
  // A value outside the run, such as -1 or 3 with three buttons, matches none and leaves them all
  // clear.
  for (size_t i = 0; i < run.size(); ++i) run[i]->setChecked(int(i) == value);
  if (exclusive) group->setExclusive(true);
}

void DDX_ItemData(DataExchange& dx, int id, intptr_t& value) {
  QWidget* w = dx.Control(id);
  if (!w || dx.failed() || GetCount(w) < 0) return;
  if (dx.save()) {
    value = GetItemData(w, GetCurSel(w));
    return;
  }
  int found = -1;
  // Stops at the first match: with item data 7, 9, 9 and value 9, index 1 is selected. Without a
  // match found stays -1, which clears the selection.
  for (int i = 0; i < GetCount(w) && found < 0; ++i) {
    if (GetItemData(w, i) == value) found = i;
  }
  SetCurSel(w, found);
}

void DDX_LimitText(DataExchange& dx, int id, int max_chars) {
  if (QWidget* w = dx.Control(id); w && !dx.failed() && !dx.save()) LimitText(w, max_chars);
}

// ---- DialogWidget ----

namespace {

// A dialog without a sizing border keeps the size its set-up left it at: it
// can neither be maximised nor shrunk until its buttons leave the window.
void KeepSize(QDialog* dlg) {
  // Runs after OnInitDialog, so a size set there is the one kept, and before exec, because
  // changing the flags of a visible widget hides it in Qt.
  dlg->setFixedSize(dlg->size());
  // Title and close box only, as the template's caption and system menu ask.
  dlg->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace

DialogWidget::DialogWidget(Dialog* owner, QWidget* parent, bool child) : QDialog(parent), owner_(owner) {
  // A QDialog is a window of its own by default; the plain widget flag embeds it in its parent.
  if (child) setWindowFlags(Qt::Widget);
  // Qt no longer clears the background, so an OnPaint override has to cover the whole client area
  // itself or call the default.
  setAttribute(Qt::WA_OpaquePaintEvent);
  InstallDialogKeys();
  // The button Return presses changes with the focus: its mark follows.
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // The signal reports focus changes of the whole application; only those that enter or leave a
    // control inside this dialog matter here.
    if ((old && isAncestorOf(old)) || (now && isAncestorOf(now))) UpdatePushButtons(this);
  });
}

DialogWidget::~DialogWidget() {
  if (Window* w = WindowFromWidget(this)) w->WidgetDestroyed();
}

void DialogWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Dc dc(&p);
  if (owner_ && WindowFromWidget(this) == owner_) owner_->OnPaint(dc);
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* e) {
  if (!owner_ || WindowFromWidget(this) != owner_) {
    QDialog::contextMenuEvent(e);
    return;
  }
  QWidget* at = childAt(e->pos());
  const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
  const QPoint g = e->globalPos();
  // A menu asked for by key has no mouse position and is sent as (-1, -1), the Windows convention
  // for WM_CONTEXTMENU.
  SendMessage(this, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(at ? at : this),
              keyboard ? MAKELPARAM(-1, -1) : MAKELPARAM(g.x(), g.y()));
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
  // Enter on the numeric keypad carries the keypad modifier and must still count as plain Enter;
  // with Shift, Ctrl or Alt the key goes to QDialog.
  if (!owner_ || e->modifiers() & ~(Qt::KeypadModifier)) {
    QDialog::keyPressEvent(e);
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    SendMessage(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QWidget* pressed = ReturnButton(this, focusWidget());
    const int id = pressed ? GetDlgCtrlID(pressed) : owner_->GetDefID();
    QWidget* button = GetDlgItem(this, id);
    // A disabled button swallows the key. When no control has the id, the command is still sent,
    // with a null button, so IDOK works in a dialog without such a button.
    if (button && !button->isEnabled()) return;
    SendMessage(this, WM_COMMAND, MAKEWPARAM(uint32_t(id), BN_CLICKED), reinterpret_cast<intptr_t>(button));
    return;
  }
  QDialog::keyPressEvent(e);
}

bool DialogWidget::focusNextPrevChild(bool next) {
  if (!isWindow()) return QDialog::focusNextPrevChild(next);
  // The window keeps its focus widget while another window is active.
  QWidget* to = NextTabStop(this, focusWidget(), next);
  if (!to) return QDialog::focusNextPrevChild(next);
  to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void DialogWidget::closeEvent(QCloseEvent* e) {
  // The window must not close by itself: an OnCancel override that does not call EndDialog keeps
  // the dialog open.
  e->ignore();
  SendMessage(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// QDialog's version would end the loop without asking OnCancel.
void DialogWidget::reject() { SendMessage(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

// ---- Dialog ----

Dialog::Dialog(int template_id, QWidget* parent) : template_id_(template_id), parent_(parent) {}

Dialog::~Dialog() {
  // A view's window goes with its object. The object is being destroyed
  // already: it must not delete itself again when the window reports.
  AutoDelete = false;
  DestroyWindow();
}

bool Dialog::Build(QWidget* parent, bool child) {
  const DialogTemplate* t = FindDialogTemplate(template_id_);
  if (!t || HasWindow()) return false;
  auto* w = new DialogWidget(this, parent, child);
  SetDlgCtrlID(w, template_id_);
  SetWindowClassName(w, kDialogClass);
  BuildFromTemplate(*t, w);
  // Only a child takes its place from the template, converted from dialog units; DoModal places a
  // modal window.
  if (child) MoveWindow(w, DluToPixels(t->x, t->y, t->cx, t->cy));
  Attach(w);
  return true;
}

int Dialog::DoModal() {
  // Guarded pointers, since the owner and its focus widget may be destroyed while the dialog's
  // loop runs.
  const QPointer<QWidget> owner = ModalOwner(parent_);
  // A parent whose window is not shown (closing, or not up yet) hands the
  // dialog on to the window that is.
  QWidget* parent = parent_ && parent_->window() == owner ? parent_ : owner.data();
  const QPointer<QWidget> focus = owner ? owner->focusWidget() : nullptr;
  if (!Build(parent, false)) return -1;
  QPointer<QWidget> w = widget();
  auto* dlg = static_cast<DialogWidget*>(w.data());
  // Reset before OnInitDialog, which may already call EndDialog. The loop is then skipped and that
  // code returned. IDCANCEL is the result if the loop ends without EndDialog.
  ended_ = false;
  end_code_ = IDCANCEL;
  OnInitDialog();
  if (!ended_) {
    running_modal_ = true;
    if (!(GetStyle() & WS_THICKFRAME)) KeepSize(dlg);
    // A position already set during set-up is kept.
    if (!dlg->testAttribute(Qt::WA_Moved)) CentreOverOwner(dlg, owner);
    dlg->setModal(true);
    dlg->exec();
    running_modal_ = false;
  }
  const int code = end_code_;
  // Null if the window was destroyed while the loop ran; there is nothing left to delete then.
  if (w) {
    Detach();
    delete w;
  }
  ReturnActivation(owner, focus);
  return code;
}

bool Dialog::Create(int template_id, QWidget* parent) {
  template_id_ = template_id;
  parent_ = parent;
  if (!Build(parent, true)) return false;
  OnInitDialog();
  // OnInitDialog may have destroyed the window, hence the test before its style is read.
  if (widget() && (GetStyle() & WS_VISIBLE)) widget()->show();
  return true;
}

void Dialog::EndDialog(int code) {
  end_code_ = code;
  ended_ = true;
  // Before the loop runs there is nothing to stop, and DoModal looks at ended_ instead. For a view
  // built by Create only the code and the flag are recorded.
  if (auto* dlg = qobject_cast<QDialog*>(widget()); dlg && running_modal_) dlg->done(code);
  else if (widget() && !running_modal_ && !dynamic_cast<DialogWidget*>(widget())) widget()->hide();
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool Dialog::UpdateData(bool save) {
  DataExchange dx(this, save);
  DoDataExchange(dx);
  return !dx.failed();
}

void Dialog::OnOK() {
  // A failed exchange leaves the dialog open, with the focus on the control to mend.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::OnPaint(Dc& dc) {
  dc.FillSolidRect(GetClientRect(), FromQColor(widget()->palette().color(QPalette::Window)));
}

void Dialog::SetDefID(int id) {
  for (QWidget* c = wnd::GetFirstChild(widget()); c; c = GetNextSibling(c)) {
    if (auto* b = qobject_cast<QPushButton*>(c)) b->setDefault(wnd::GetDlgCtrlID(c) == id);
  }
  // Stored besides the buttons' marks, because the id may belong to a control that is not a
  // QPushButton; GetDefID reads this one.
  SetDefaultButtonId(widget(), id);
}

int Dialog::GetDefID() const { return DefaultButtonIdOf(widget()); }

void Dialog::GotoDlgCtrl(QWidget* control) {
  if (control) control->setFocus();
}

bool Dialog::OnCommand(uint32_t id, int code) {
  // Other notifications are left unhandled, so a control with id IDOK ends the dialog only by a
  // click.
  if (code != BN_CLICKED) return false;
  if (id == uint32_t(IDOK)) {
    OnOK();
    return true;
  }
  if (id == uint32_t(IDCANCEL)) {
    OnCancel();
    return true;
  }
  return false;
}

}  // namespace wnd
