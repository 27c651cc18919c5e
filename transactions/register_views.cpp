#include "transactions/register_views.h"

#include "program/main_frame.h"
#include "transactions/suchen_dlg.h"

namespace transactions {

void RegisterViews() { program::SetSearchDialog(&RunSearchDialog); }

}  // namespace transactions
