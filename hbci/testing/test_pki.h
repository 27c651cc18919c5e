// Certificates for the loopback bank of the tests, made at test time with
// OpenSSL: a certificate authority of its own and server certificates issued by
// it for given host names. Nothing is read from or kept on disk; the caller
// writes the CA's PEM text where the client's CA-file setting points.
// Failures are reported by the result; nothing throws.
#ifndef PENNARO_HBCI_TESTING_TEST_PKI_H_
#define PENNARO_HBCI_TESTING_TEST_PKI_H_

#include <string>
#include <vector>

namespace hbcitest {

// A certificate and its private key, both as PEM text.
struct TestIdentity {
  std::string cert_pem;
  std::string key_pem;
};

// Makes a self-signed CA certificate (P-256 key, valid from an hour ago for a
// day) with the given common name.
bool MakeTestCa(const std::string& common_name, TestIdentity* ca);

// Issues a TLS server certificate for the DNS names, signed by the CA.
bool IssueServerCertificate(const TestIdentity& ca, const std::vector<std::string>& dns_names,
                            TestIdentity* server);

}  // namespace hbcitest

#endif  // PENNARO_HBCI_TESTING_TEST_PKI_H_
