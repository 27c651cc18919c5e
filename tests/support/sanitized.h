// Whether the test program is built with AddressSanitizer, for the few tests
// whose measure or cost it changes out of all proportion.
#pragma once

namespace testsupport {

inline constexpr bool kUnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace testsupport
