/*
 * Of four loads, two of them for the same missing id, just one may write to stderr.
 */
#include "controls/control_bitmap.h"
#include "res/ids/bitmaps.h"

#include <gtest/gtest.h>

namespace controls {
namespace {

TEST(ControlBitmap, AMissingBitmapIsReportedOnceAndGivesNothing) {
  testing::internal::CaptureStderr();
  // An earlier load of 99991 in this process would have used up its one line.
  EXPECT_TRUE(LoadControlBitmap(99991).isNull());
  EXPECT_TRUE(LoadControlBitmap(99991).isNull());
  EXPECT_TRUE(LoadControlBitmap(0).isNull());  // "none" is no fault
  EXPECT_FALSE(LoadControlBitmap(IDB_BAR_ARROWS).isNull());
  EXPECT_EQ("pennaro: bitmap resource 99991 is missing\n", testing::internal::GetCapturedStderr());
}

}  // namespace
}  // namespace controls
