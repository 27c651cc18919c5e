// Installs what this folder offers the frame: the options view as view type 7.
// Idempotent; GUI thread.
#ifndef PENNARO_OPTIONS_REGISTER_OPTIONS_H_
#define PENNARO_OPTIONS_REGISTER_OPTIONS_H_

namespace options {

void RegisterOptions();

}  // namespace options

#endif  // PENNARO_OPTIONS_REGISTER_OPTIONS_H_
