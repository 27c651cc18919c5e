// Installs what this folder offers the others: the options view as view type
// 7, and the basic-settings sheet for the category choice.
// Idempotent; GUI thread.
#ifndef PENNARO_OPTIONS_REGISTER_OPTIONS_H_
#define PENNARO_OPTIONS_REGISTER_OPTIONS_H_

namespace options {

void RegisterOptions();

}  // namespace options

#endif  // PENNARO_OPTIONS_REGISTER_OPTIONS_H_
