// Problems of a dialog template (an unknown window class, a tab stop on a
// hidden control, a WS_GROUP run without radio buttons) are for the program's
// developers: they go to stderr once per template, control and problem, and
// only in a debug build or when the environment variable
// PENNARO_DEBUG_TEMPLATES is set (to anything but "" or "0"), so a user's
// terminal stays quiet. GUI thread only.
#ifndef PENNARO_WND_TEMPLATE_DIAGNOSTICS_H_
#define PENNARO_WND_TEMPLATE_DIAGNOSTICS_H_

#include <string>

namespace wnd {

bool TemplateDiagnosticsWanted();
void ReportTemplateProblem(int template_id, int control_id, const std::string& what);

}  // namespace wnd

#endif  // PENNARO_WND_TEMPLATE_DIAGNOSTICS_H_
