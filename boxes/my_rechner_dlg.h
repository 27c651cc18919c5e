// The calculator dialog: CMyRechnerDlg on template IDD_CALCULATOR runs a Calculator
// (calculator.h) from its buttons and keys and shows it in CDisplayCtrl, a
// display drawn with digit pictures. "OK" applies the pending operator and
// ends with OK; the result then reads as hundredths or thousandths. Keys: the
// digits of the main row and the keypad, the keypad's operators and decimal
// key, "+", "-", "*" / "x", "/", "%", "=" and "," / "." of the main row;
// Enter is "=" and does not close. GUI thread.
#ifndef PENNARO_BOXES_MY_RECHNER_DLG_H_
#define PENNARO_BOXES_MY_RECHNER_DLG_H_

#include <cstdint>
#include <memory>

#include "boxes/calculator.h"
#include "dialog/new_dialog.h"
#include "wnd/image_list.h"

// The digit display: the window text drawn as glyphs of a picture strip in a
// sunken black field, centred; right-aligned mode pads the text on the left
// to the field's width in glyphs.
class CDisplayCtrl : public wnd::Window {
 public:
  // Glyph strip with the given glyph width; the key colour RGB(0,0,128) is
  // transparent over the black field.
  void SetDigitBitmap(int bitmap_id, int glyph_width);
  void SetRightAligned(bool on) { right_aligned_ = on; }
  void DrawItem(wnd::DrawItemStruct& dis) override;

  int glyph_width() const { return glyph_width_; }
  int glyph_height() const { return glyph_height_; }

 private:
  int glyph_width_ = 12;
  int glyph_height_ = 22;
  std::unique_ptr<wnd::ImageList> glyphs_;
  bool right_aligned_ = false;
  int field_ = 0;
};

class CMyRechnerDlg : public dialog::CNewDialog {
 public:
  explicit CMyRechnerDlg(QWidget* parent = nullptr);
  ~CMyRechnerDlg() override;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  // Enter is "=": the dialog stays open.
  void OnOK() override;

  // The result as hundredths; false when it does not fit 32 bits.
  bool GetResultCents(int32_t* cents) const { return boxes::GetResultCents(calc_.result(), cents); }
  bool GetResultMilli(int64_t* milli) const { return boxes::GetResultMilli(calc_.result(), milli); }

  const boxes::Calculator& calculator() const { return calc_; }
  CDisplayCtrl& display() { return display_; }

 private:
  void Show();
  CDisplayCtrl display_;
  boxes::Calculator calc_;
  std::unique_ptr<QObject> key_filter_;
};

// Run the calculator; on OK *value receives the result and the result is true.
// False (and *value unchanged) on Cancel and for a result the value cannot hold.
bool CalculatorGetCents(int32_t* value);
// The thousandths' low 32 bits.
bool CalculatorGetMilli(int32_t* value);

#endif  // PENNARO_BOXES_MY_RECHNER_DLG_H_
