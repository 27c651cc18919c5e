// The transaction edit dialogs. CUmsatzEditDlg (dialog IDD_UMSATZ_EDIT "Umsatz") shows one
// transaction in a two-column details list and edits its group and note; it
// never writes a record. CUmsatzMultiEditDlg (dialog IDD_UMSATZ_MULTI_EDIT) sets a group and/or
// a note for several transactions; its caller applies the result. Both show
// the group by name with its symbol in text window IDC_GROUP_WND, or "Keine Gruppe"
// (text IDS_NO_GROUP_TEXT), and choose it with ChooseGroup. GUI thread only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_EDIT_DLG_H_
#define PENNARO_TRANSACTIONS_UMSATZ_EDIT_DLG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "app/umsatz.h"
#include "dialog/new_dialog.h"

namespace transactions {

// The rows of the details list: label and value, a "<group>" label heading a
// group, an empty label a spacer or a further purpose line.
struct DetailRow {
  std::string label;
  std::string value;
};
std::vector<DetailRow> DetailRows(const app::CUmsatz& t);

class CUmsatzEditDlg : public dialog::CNewDialog {
 public:
  explicit CUmsatzEditDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;

  // The first selected detail's value as stored ("" without a selection).
  std::string CopyText() const;

  app::CUmsatz Transaction;
  int32_t Group = -1;
  std::string Note;

 private:
  void ShowGroup();
  app::CGruppenTabelle groups_;
};

class CUmsatzMultiEditDlg : public dialog::CNewDialog {
 public:
  explicit CUmsatzMultiEditDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;

  int ChangeGroup = 0;
  int32_t Group = -1;
  int ChangeNote = 0;
  std::string Note;

 private:
  void UpdateEnabling();
  void ShowGroup();
  app::CGruppenTabelle groups_;
};

// Runs the details dialog on t; after OK the new flag is cleared and group and
// note (cut to 79 characters) taken over, and the result is true. The caller
// writes the record.
bool EditDialog(app::CUmsatz& t, QWidget* parent);

// Shows the group of table in a text window: its name and symbol, or text IDS_NO_GROUP_TEXT.
void ShowGroupIn(QWidget* text_window, const app::CGruppenTabelle& table, int32_t group);

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_EDIT_DLG_H_
