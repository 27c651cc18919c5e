// For the end-to-end runs: the second user the last run makes, whom the run
// after it meets in the login dialog.
#ifndef PENNARO_TESTS_E2E_ROAD_LAST_RUN_H_
#define PENNARO_TESTS_E2E_ROAD_LAST_RUN_H_

namespace e2e {

inline constexpr char kSecondUser[] = "Anna";
inline constexpr char kSecondPassword[] = "blume7";

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_ROAD_LAST_RUN_H_
