/*
 * Filters template reports first through the wanted check and then through a set of already
 * printed triples, so a problem met while reports are off is not marked as printed.
 */
#include "wnd/template_diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <tuple>

namespace wnd {

bool TemplateDiagnosticsWanted() {
#ifdef NDEBUG
  const char* wanted = std::getenv("PENNARO_DEBUG_TEMPLATES");
  return wanted && *wanted && std::string_view(wanted) != "0";
#else
  return true;
#endif
}

void ReportTemplateProblem(int template_id, int control_id, const std::string& what) {
  if (!TemplateDiagnosticsWanted()) return;
  static std::set<std::tuple<int, int, std::string>> reported;
  if (!reported.emplace(template_id, control_id, what).second) return;
  std::fprintf(stderr, "dialog template %d, control %d: %s\n", template_id, control_id, what.c_str());
}

}  // namespace wnd
