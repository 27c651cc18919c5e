/*
 * Feeds button clicks and key presses into a calculator and draws its text with digit pictures.
 * Keys take the same road as buttons: an application-wide event filter turns a press into a posted
 * WM_COMMAND, and OnCommand hands it to the calculator and refreshes the display through Show.
 * OnInitDialog sets this up, the display first and the key filter last, and the destructor takes
 * the filter off again. The free functions at the end run the dialog modally and read the result
 * from the dialog object once it has closed.
 */
#include "boxes/my_rechner_dlg.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/standard.h"

// ---- CDisplayCtrl

void CDisplayCtrl::SetDigitBitmap(int bitmap_id, int glyph_width) {
  const QImage strip = wnd::LoadBitmapResource(bitmap_id);
  // A picture that did not load, or a width of zero or less, leaves the glyphs as they were. Until
  // a strip has loaded, DrawItem returns without drawing, and glyph_width_ stays fit to divide by.
  if (strip.isNull() || glyph_width <= 0) return;
  glyphs_ = std::make_unique<wnd::ImageList>(glyph_width, strip.height());
  glyphs_->Add(strip, wnd::RGB(0, 0, 128));
  glyphs_->SetBkColor(wnd::RGB(0, 0, 0));
  glyph_width_ = glyph_width;
  if (const QImage* first = glyphs_->Image(0)) glyph_height_ = first->height();
}

void CDisplayCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (!glyphs_ || !dis.dc) return;
  wnd::Dc& dc = *dis.dc;
  const wnd::Rect r = dis.rect;
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, wnd::RGB(128, 128, 128));
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, wnd::RGB(128, 128, 128));
  // Drawn after the grey edges, so the bottom left and top right corner pixels end up white.
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, wnd::RGB(255, 255, 255));
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, wnd::RGB(255, 255, 255));
  dc.FillSolidRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, wnd::RGB(0, 0, 0));

  std::string text = GetWindowText();
  if (right_aligned_) {
    // The number of places is worked out at the first draw and then kept, with 10 pixels left
    // free: a field of 200 pixels and glyphs of 12 give 190 / 12 = 15 places.
    if (field_ == 0) field_ = (r.Width() - 10) / glyph_width_;
    text = boxes::PadDisplayText(text, field_);
  }
  const int row = int(text.size()) * glyph_width_;
  // Those 15 places take 180 of the 200 pixels, so the row starts 10 pixels in. A row wider than
  // the field starts at its left edge, not before it.
  int x = r.left + std::max(0, (r.Width() - row) / 2);
  const int y = r.top + (r.Height() - glyph_height_) / 2;
  for (char c : text) {
    glyphs_->Draw(dc, boxes::DisplayGlyph(c), x, y, wnd::ILD_TRANSPARENT);
    x += glyph_width_;
  }
}

// ---- CMyRechnerDlg

namespace {

// The dialog's keys as its buttons' commands; 0 for any other key.
int CommandOfKey(const QKeyEvent& e) {
  const int key = e.key();
  // Qt numbers Key_0 to Key_9 without gaps, and the button ids are counted the same way from
  // IDC_DIGIT0: Key_7 gives IDC_DIGIT0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return IDC_DIGIT0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Plus: return IDC_CALCULATOR_ADD;
    case Qt::Key_Minus: return IDC_SUBTRACT;
    case Qt::Key_Asterisk:
    case Qt::Key_X: return IDC_MULTIPLY;
    case Qt::Key_Slash: return IDC_DIVIDE;
    case Qt::Key_Comma:
    case Qt::Key_Period: return IDC_COMMA;
    case Qt::Key_Percent: return IDC_PERCENT;
    case Qt::Key_Equal:
    case Qt::Key_Return:
    case Qt::Key_Enter: return IDOK;
    default: return 0;
  }
}

// Takes the calculator's keys before any control sees them, wherever the
// focus is inside the dialog.
class CalculatorKeys : public QObject {
 public:
  explicit CalculatorKeys(CMyRechnerDlg* dlg) : dlg_(dlg) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and so sees presses meant for other windows too; these go
    // on untouched.
    if (!w || !dlg_->widget() || w->window() != dlg_->widget()) return false;
    // Shift and the keypad flag may be set, since "*" or "+" can need them; a press with Ctrl or
    // Alt goes on to its normal receiver.
    if ((key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) return false;
    const int command = CommandOfKey(*key);
    if (command == 0) return false;
    dlg_->PostMessage(wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(command), wnd::BN_CLICKED), 0);
    event->accept();
    // Returning true ends the delivery of the press, so a focused button does not act on Enter or
    // a digit as well.
    return true;
  }

 private:
  CMyRechnerDlg* dlg_;
};

}  // namespace

CMyRechnerDlg::CMyRechnerDlg(QWidget* parent) : CNewDialog(IDD_CALCULATOR, parent) {}

CMyRechnerDlg::~CMyRechnerDlg() {
  // The application keeps a bare pointer to the filter, and the filter one to this dialog, so it
  // is taken off while both exist. The filter is null if OnInitDialog never ran, and qApp is null
  // once the application is gone.
  if (key_filter_ && qApp) qApp->removeEventFilter(key_filter_.get());
}

bool CMyRechnerDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  display_.SubclassDlgItem(IDC_DISPLAY, widget());
  display_.SetDigitBitmap(IDB_DISPLAY_GLYPHS, 12);
  display_.SetRightAligned(true);
  Show();
  key_filter_ = std::make_unique<CalculatorKeys>(this);
  qApp->installEventFilter(key_filter_.get());
  return true;
}

void CMyRechnerDlg::Show() {
  display_.SetWindowText(calc_.display());
  display_.Invalidate();
}

bool CMyRechnerDlg::OnCommand(uint32_t id, int code) {
  if (code != wnd::BN_CLICKED) return CNewDialog::OnCommand(id, code);
  const int cmd = int(id);
  if (cmd >= IDC_DIGIT0 && cmd <= IDC_DIGIT0 + 9) {
    calc_.Digit(char('0' + (cmd - IDC_DIGIT0)));
  } else {
    switch (cmd) {
      case IDC_COMMA: calc_.Digit(','); break;
      case IDC_CALCULATOR_ADD: calc_.ApplyOperator(boxes::Calculator::kAdd); break;
      case IDC_SUBTRACT: calc_.ApplyOperator(boxes::Calculator::kSubtract); break;
      case IDC_MULTIPLY: calc_.ApplyOperator(boxes::Calculator::kMultiply); break;
      case IDC_DIVIDE: calc_.ApplyOperator(boxes::Calculator::kDivide); break;
      case IDOK: calc_.ApplyOperator(boxes::Calculator::kEquals); break;
      case IDC_PERCENT: calc_.Percent(); break;
      case IDC_CLEAR: calc_.Clear(); break;
      case IDC_CLEAR_ALL: calc_.ClearAll(); break;
      // Unlike IDOK, which computes and stays open, this button also ends the dialog. It returns
      // by itself because Show has already run here.
      case IDC_OK:
        calc_.ApplyOperator(boxes::Calculator::kEquals);
        Show();
        EndDialog(wnd::IDOK);
        return true;
      default: return CNewDialog::OnCommand(id, code);
    }
  }
  Show();
  return true;
}

void CMyRechnerDlg::OnOK() {
  calc_.ApplyOperator(boxes::Calculator::kEquals);
  Show();
}

bool CalculatorGetCents(int32_t* value) {
  CMyRechnerDlg dlg;
  // The result goes to a local first, so a Cancel or a failed conversion leaves *value alone. The
  // dialog object outlives its window, so its calculator can still be read after DoModal.
  int32_t cents = 0;
  if (dlg.DoModal() != wnd::IDOK || !dlg.GetResultCents(&cents)) return false;
  *value = cents;
  return true;
}

bool CalculatorGetMilli(int32_t* value) {
  CMyRechnerDlg dlg;
  int64_t milli = 0;
  if (dlg.DoModal() != wnd::IDOK || !dlg.GetResultMilli(&milli)) return false;
  *value = int32_t(uint32_t(uint64_t(milli)));
  return true;
}
