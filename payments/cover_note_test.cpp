/*
 * Tests the cover note that goes with a payment disk: how a sum in cents turns into printed text,
 * and what the printed pages say. The fixture turns the printer's output into a PDF inside the
 * scratch user folder, and the tests read the text back from there. Two kinds of document are
 * filled with equal payments and handed to one shared check, so both must give the same note. The
 * printer's PDF path is shared by the whole program, which is why it is set before a test and
 * emptied after it.
 */
#include "payments/cover_note.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "payments/payments_test_support.h"
#include "wnd/qt_test_app.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/testdata.h"
#include "ui/printer.h"

namespace payments {
namespace {

// The input is a string of digits in cents, padded with zeros. The last two digits become the
// cents and the padding goes, but one zero stays before the point: 0000000000005 gives 0.05. An
// empty string counts as zero, and a sum of 14 digits is not cut to the usual 13.
TEST(CoverNoteAmount, PointBeforeTheCentsAndNoLeadingZeros) {
  struct Case {
    const char* sum;
    const char* shown;
  };
  const Case kCases[] = {{"0000000000350", "3.50"}, {"0000000000000", "0.00"}, {"0000000000005", "0.05"},
                         {"0000000155646", "1556.46"}, {"", "0.00"}, {"12345678901234", "123456789012.34"}};
  for (const Case& c : kCases) EXPECT_EQ(c.shown, CoverNoteAmount(c.sum)) << c.sum;
}

class CoverNotePrint : public payments_test::PaymentsTest {
 protected:
  void SetUp() override {
    pdf_ = (user_.Root() / "note.pdf").string();
    CPrinter::SetPdfOutput(pdf_);
  }
  // Without this reset a later test that prints would still write to this test's file.
  void TearDown() override { CPrinter::SetPdfOutput(""); }
  static void Sender(banking::CBankVerbindung& s) {
    s.SetInhaber("MUSTER GMBH");
    s.SetBlz("12030000");
    s.SetKonto("1234567890");
    s.SetBank("DEUTSCHE KREDITBANK");
  }
  // Two copies mean two pages with the same content. The checksums are plain sums over the items,
  // filled to 17 digits: 12345 + 1234567890 = 1234580235 for the accounts and 10010010 + 12030000
  // = 22040010 for the bank codes. The sender's own account and bank code are not added in. The
  // date comes from the fixed clock of the base class.
  void ExpectNote() {
    const std::vector<std::string> pages = testsupport::PdfPages(pdf_);
    ASSERT_EQ(2u, pages.size());
    for (const std::string& page : pages) {
      auto value_of = [&page](const std::string& label) {
        const size_t at = page.find(label);
        if (at == std::string::npos) return std::string("<missing " + label + ">");
        const size_t start = page.find_first_not_of(' ', at + label.size());
        return page.substr(start, page.find('\n', start) - start);
      };
      EXPECT_NE(std::string::npos, page.find("BEGLEITZETTEL"));
      EXPECT_EQ("2", value_of("Anzahl der Datensätze C:"));
      EXPECT_EQ("0.00", value_of("Summe DM der Datensätze C:"));
      EXPECT_EQ("3.50", value_of("Summe Euro der Datensätze C:"));
      EXPECT_EQ("00000001234580235", value_of("Kontrollsumme Kontonummern:"));
      EXPECT_EQ("00000000022040010", value_of("Kontrollsumme Bankleitzahlen:"));
      EXPECT_EQ("15.12.2026", value_of("Diskettenerstellungsdatum:"));
      EXPECT_EQ("MUSTER GMBH", value_of("Absender:"));
      EXPECT_NE(std::string::npos, page.find("(MUSTER GMBH)"));
      EXPECT_NE(std::string::npos, page.find("BLZ:12030000"));
      EXPECT_NE(std::string::npos, page.find("KTO:1234567890"));
    }
  }
  std::string pdf_;
};

TEST_F(CoverNotePrint, DtausFileTwoCopiesTwoPages) {
  banking::CDtausDatei file;
  Sender(file.GetSender());
  const struct {
    int32_t cents;
    const char* blz;
    const char* konto;
  } kItems[] = {{100, "10010010", "12345"}, {250, "12030000", "1234567890"}};
  for (const auto& i : kItems) {
    banking::CDtausItem item;
    item.SetAmount(i.cents);
    item.GetBankVerbindung().SetBlz(i.blz);
    item.GetBankVerbindung().SetKonto(i.konto);
    ASSERT_TRUE(file.AddItem(item));
  }
  ASSERT_TRUE(PrintBegleitzettel(file, 2));
  ExpectNote();
}

// The amounts are given in euro here and in cents above; 1.00 + 2.50 must again print as 3.50.
TEST_F(CoverNotePrint, DirectDebitDocumentPrintsTheSameNote) {
  banking::CLastschriftDatei file;
  Sender(file.GetSender());
  const struct {
    double euro;
    const char* blz;
    const char* konto;
  } kItems[] = {{1.00, "10010010", "12345"}, {2.50, "12030000", "1234567890"}};
  for (const auto& i : kItems) {
    banking::CLastschrift item;
    item.SetAmount(i.euro);
    item.GetBankVerbindung().SetBlz(i.blz);
    item.GetBankVerbindung().SetKonto(i.konto);
    ASSERT_TRUE(file.AddItem(item));
  }
  ASSERT_TRUE(PrintBegleitzettel(file, 2));
  ExpectNote();
}

TEST_F(CoverNotePrint, DmFileShowsTheSumOnTheDmLine) {
  CoverNote note;
  note.count = 1;
  note.amount_sum = "0000000000350";
  note.currency = "DEM";
  ASSERT_TRUE(PrintCoverNote(note, 1));
  const std::string text = testsupport::PdfText(pdf_);
  EXPECT_NE(std::string::npos, text.find("Summe DM der Datensätze C:")) << text;
  // Searching from the DM label on and then comparing with the place of the Euro label proves that
  // 3.50 stands between the two, not on the Euro line.
  const size_t dm = text.find("Summe DM");
  EXPECT_NE(std::string::npos, text.find("3.50", dm));
  EXPECT_LT(text.find("3.50", dm), text.find("Summe Euro"));
}

TEST_F(CoverNotePrint, NoPageWithoutATarget) {
  // The folders in this path do not exist, so no PDF can be created and printing must report
  // false.
  CPrinter::SetPdfOutput((user_.Root() / "missing" / "folder" / "note.pdf").string());
  CoverNote note;
  EXPECT_FALSE(PrintCoverNote(note, 1));
}

}  // namespace
}  // namespace payments
