// The settings every online job gives its client (CHbciClient): one value for
// the whole process, by default the plain transport on the system's CA store.
// Tests point the transport at their loopback bank (FakeBank::ClientSettings)
// here; nothing switches certificate verification off. Safe from any thread:
// a job takes a copy when it starts.
#ifndef PENNARO_DRIVER_CLIENT_SETTINGS_H_
#define PENNARO_DRIVER_CLIENT_SETTINGS_H_

#include "hbci/hbci_client.h"

namespace driver {

CHbciClientSettings GetOnlineClientSettings();
void SetOnlineClientSettings(const CHbciClientSettings& settings);
// Back to the default.
void ResetOnlineClientSettings();

}  // namespace driver

#endif  // PENNARO_DRIVER_CLIENT_SETTINGS_H_
