// Two programs on one user folder, the second a child process: payments,
// rules and payees carry no number, yet a save of one that the other program
// changed or deleted since it was read is refused, and the other program's
// record stays as that program left it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "app/regel.h"
#include "app/test_user_folder.h"
#include "banking/bank_daten.h"
#include "banking/zahlung.h"
#include "store/fake_store_ui.h"

namespace app {
namespace {

// What the other program does; its exit code says whether all of it worked.
int OtherProgram() {
  banking::CZahlung payment;
  CRegel rule;
  banking::CBankDaten payee;
  if (!payment.Read(0) || !rule.Read(0) || !payee.Read(0)) return 1;
  payment.SetAmount(2000);
  rule.SetName("Strom neu");
  payee.SetBelegt(0);
  return payment.Write() && rule.Write() && payee.Write() ? 0 : 2;
}

TEST(StaleSaves, ThePaymentRuleAndPayeeOfAnotherProgramStay) {
  TestUserFolder folder;
  store::FakeStoreUi ui;
  {
    banking::CZahlung payment;
    payment.SetName("Miete");
    payment.SetAmount(1000);
    CRegel rule;
    rule.SetName("Strom");
    banking::CBankDaten payee;
    payee.SetName("Stadtwerke");
    ASSERT_TRUE(payment.Append() && rule.Append() && payee.Append());
  }
  banking::CZahlung payment;
  CRegel rule;
  banking::CBankDaten payee;
  ASSERT_TRUE(payment.Read(0) && rule.Read(0) && payee.Read(0));

  const pid_t other = ::fork();
  if (other == 0) ::_exit(OtherProgram());
  ASSERT_GT(other, 0);
  int status = 0;
  ASSERT_EQ(other, ::waitpid(other, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));

  payment.SetAmount(3000);
  EXPECT_FALSE(payment.Write());
  rule.SetName("Strom alt");
  EXPECT_FALSE(rule.Write());
  payee.SetName("Stadtwerke AG");
  EXPECT_FALSE(payee.Write());

  banking::CZahlung stored_payment;
  ASSERT_TRUE(stored_payment.Read(0));
  EXPECT_EQ(2000, stored_payment.GetAmount());
  CRegel stored_rule;
  ASSERT_TRUE(stored_rule.Read(0));
  EXPECT_EQ("Strom neu", stored_rule.GetName());
  banking::CBankDaten stored_payee;
  ASSERT_TRUE(stored_payee.Read(0));
  EXPECT_FALSE(stored_payee.IsUsed());
  EXPECT_EQ("Stadtwerke", stored_payee.GetName());

  ASSERT_EQ(3u, ui.messages.size());
  const char* const files[] = {"zahlung.dat", "regeln.dat", "empfaenger.dat"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(std::string::npos, ui.messages[i].find("mehrere Zugriffe auf den gleichen Bereich")) << ui.messages[i];
    EXPECT_NE(std::string::npos, ui.messages[i].find(folder.UserFile(files[i]))) << ui.messages[i];
  }
}

}  // namespace
}  // namespace app
