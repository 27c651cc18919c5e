// Installs the report view (type 5) and the two statistics views (types 8
// and 9) in the main frame's view table.
#ifndef PENNARO_REPORTS_REGISTER_H_
#define PENNARO_REPORTS_REGISTER_H_

namespace reports {

void RegisterViews();

}  // namespace reports

#endif  // PENNARO_REPORTS_REGISTER_H_
