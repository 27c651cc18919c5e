// What the transaction folder installs in the program at start-up: view type 1
// (the transaction view) and the main frame's search dialog. Call once, before the main window is made.
#ifndef PENNARO_TRANSACTIONS_REGISTER_VIEWS_H_
#define PENNARO_TRANSACTIONS_REGISTER_VIEWS_H_

namespace transactions {

void RegisterViews();

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_REGISTER_VIEWS_H_
