/*
 * Runs the message box from style word to answer. ShowMessageText creates the dialog on the GUI
 * thread and sets Text and Style before DoModal, because OnInitDialog reads them while the box
 * opens. OnInitDialog stores the button results in Results, which LayoutButtons uses to place the
 * buttons and OnCommand to turn a click into the return value.
 */
#include "boxes/message_box.h"

#include <QApplication>

#include "wnd/dialog_keys.h"
#include "wnd/gui_thread.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/store_ui.h"
#include "text/lang_string.h"

namespace {

// Yes and No answer to their first letters, J and N, as in a Windows box;
// a text that brings its own mnemonic keeps it.
std::string WithMnemonic(std::string text) {
  // "Ja" becomes "&Ja", while "&Nein" stays as it is. An empty text stays empty instead of
  // becoming a lone "&".
  if (!text.empty() && wnd::MnemonicOf(text).isNull()) text.insert(0, "&");
  return text;
}

}  // namespace

CMyMessageBoxDlg::CMyMessageBoxDlg(QWidget* parent) : CNewDialog(IDD_MESSAGE_BOX, parent) {}

bool CMyMessageBoxDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();

  const boxes::MessageBoxSetup setup = boxes::SetupFromStyle(Style);
  Results = setup.results;
  if (setup.yes_no) {
    wnd::SetWindowText(GetDlgItem(IDC_BUTTON_FIRST), WithMnemonic(text::LangText(IDS_YES_STRING)));
    wnd::SetWindowText(GetDlgItem(IDC_BUTTON_SECOND), WithMnemonic(text::LangText(IDS_NO_STRING)));
  }
  // Starts at 1 because the first button has a result in every setup and is never hidden.
  for (size_t i = 1; i < boxes::kBoxButtons.size(); ++i)
    if (QWidget* button = GetDlgItem(boxes::kBoxButtons[i])) button->setVisible(Results[i] != 0);
  // Needs Results filled. GrowToText later moves the buttons down only, so the horizontal places
  // set here stay valid.
  LayoutButtons();

  if (CNewHtmlCtrl* view = this->view()) {
    view->SetImageList(IDB_MESSAGE_ICONS, kImageSize);
    view->SetWindowText(boxes::MessageBoxMarkup(Text, setup.image));
  }
  // Must follow SetWindowText, since the growth is measured from the text the view holds.
  GrowToText();

  SetDefID(setup.default_id);
  GotoDlgCtrl(GetDlgItem(setup.default_id));
  return true;
}

bool CMyMessageBoxDlg::OnCommand(uint32_t id, int code) {
  if (code == wnd::BN_CLICKED) {
    for (size_t i = 0; i < boxes::kBoxButtons.size(); ++i) {
      // A button with result 0 is unused, so its command falls through to the base class and
      // cannot end the box with 0.
      if (id == uint32_t(boxes::kBoxButtons[i]) && Results[i] != 0) {
        EndDialog(Results[i]);
        return true;
      }
    }
  }
  return CNewDialog::OnCommand(id, code);
}

// Gives the used buttons the first button's top and width, but leaves each its own height.
// Indexing the left edges by button works because the used results come first, without a gap.
void CMyMessageBoxDlg::LayoutButtons() {
  QWidget* first = GetDlgItem(IDC_BUTTON_FIRST);
  if (!first) return;
  int count = 0;
  for (int r : Results) count += r != 0;
  const wnd::Rect r = wnd::GetWindowRectInParent(first);
  const int w = r.Width();
  const std::array<int, 3> lefts = boxes::ButtonLefts(count, GetClientRect().Width(), w);
  for (size_t i = 0; i < boxes::kBoxButtons.size(); ++i) {
    QWidget* button = GetDlgItem(boxes::kBoxButtons[i]);
    if (!button || Results[i] == 0) continue;
    const wnd::Rect b = wnd::GetWindowRectInParent(button);
    wnd::MoveWindow(button, {lefts[i], r.top, lefts[i] + w, r.top + b.Height()});
  }
}

void CMyMessageBoxDlg::GrowToText() {
  CNewHtmlCtrl* view = this->view();
  if (!view) return;
  const int growth = boxes::GrowthToText(view->GetTextHeight(), view->GetClientRect().Height());
  if (growth == 0) return;
  // The content area, the dialog, the buttons and the view all change by the same amount, so the
  // distances between them stay.
  ContentRect.bottom += growth;
  widget()->resize(widget()->width(), widget()->height() + growth);
  for (int id : boxes::kBoxButtons) {
    if (QWidget* button = GetDlgItem(id)) {
      wnd::Rect b = wnd::GetWindowRectInParent(button);
      b.top += growth;
      b.bottom += growth;
      wnd::MoveWindow(button, b);
    }
  }
  // The view's window keeps its width and takes the whole growth; its client
  // area is what the text lays out in.
  const wnd::Rect v = wnd::GetWindowRectInParent(view->widget());
  wnd::MoveWindow(view->widget(), {v.left, v.top, v.left + v.Width(), v.top + v.Height() + growth});
}

int ShowMessage(int string_id, unsigned style) { return ShowMessageText(text::LangText(uint32_t(string_id)), style); }

int ShowMessageText(const std::string& text, unsigned style) {
  // A plain QCoreApplication fails this cast too: widgets need a QApplication.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    store::StderrStoreUi fallback;
    return fallback.MessageBox(text, style);
  }
  // Capturing by reference is sound because the caller waits here until the box has been answered.
  return int(wnd::RunOnGuiThread([&]() -> int64_t {
    CMyMessageBoxDlg box(nullptr);
    box.Text = text;
    box.Style = style;
    return box.DoModal();
  }));
}
