/*
 * Builds P-256 key pairs and X.509 certificates in memory with OpenSSL and returns them as PEM
 * text. A CA comes first and signs itself; its PEM pair is parsed again whenever a server
 * certificate is issued, so the text the caller carries is the link between the two steps. Both
 * take the same path: key, bare certificate, issuer name, extensions, signature, PEM. The
 * signature covers all that is set before it, so it has to come last.
 */
#include "hbci/testing/test_pki.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>

namespace hbcitest {
namespace {

// One deleter serves all three handle types, as the pointer type picks the overload; this frees
// the objects on each early return.
struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;
using Bio = std::unique_ptr<BIO, Free>;

// The data pointer leads into the BIO's own buffer, so the text is copied out while the BIO still
// lives.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, size_t(n)) : std::string();
}

// Both PEM texts are written before out is touched, so a failure leaves it as it was. The key is
// stored without a passphrase.
bool ToPem(X509* cert, EVP_PKEY* key, TestIdentity* out) {
  Bio c(BIO_new(BIO_s_mem()));
  Bio k(BIO_new(BIO_s_mem()));
  if (!c || !k || PEM_write_bio_X509(c.get(), cert) != 1 ||
      PEM_write_bio_PrivateKey(k.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return false;
  out->cert_pem = BioText(c.get());
  out->key_pem = BioText(k.get());
  return true;
}

// The context names issuer and subject because some values are computed from them: "hash" from the
// subject's public key, "keyid:always" from the issuer's key identifier. The public key must
// therefore be set before this is called.
bool AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A fresh certificate with subject, serial, validity and public key set.
Cert NewCertificate(const std::string& common_name, EVP_PKEY* key) {
  static std::atomic<long> serial{1000};
  Cert cert(X509_new());
  if (!cert) return nullptr;
  X509_NAME* name = X509_get_subject_name(cert.get());
  // The version field counts from zero: 2 means X.509 v3, which extensions need. Both times are
  // offsets in seconds from now.
  bool ok = X509_set_version(cert.get(), 2) == 1 &&
            ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ++serial) == 1 &&
            X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr &&
            X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400) != nullptr &&
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                                       0) == 1 &&
            X509_set_pubkey(cert.get(), key) == 1;
  return ok ? std::move(cert) : nullptr;
}

Key LoadKey(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
  return Key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

Cert LoadCert(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
  return Cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

}  // namespace

bool MakeTestCa(const std::string& common_name, TestIdentity* ca) {
  Key key(EVP_EC_gen("P-256"));
  if (!key) return false;
  Cert cert = NewCertificate(common_name, key.get());
  if (!cert || X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get())) != 1) return false;
  if (!AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
      !AddExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash"))
    return false;
  // X509_sign returns the signature's length, not 1, so only 0 means failure.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;
  return ToPem(cert.get(), key.get(), ca);
}

bool IssueServerCertificate(const TestIdentity& ca, const std::vector<std::string>& dns_names,
                            TestIdentity* server) {
  Key ca_key = LoadKey(ca.key_pem);
  Cert ca_cert = LoadCert(ca.cert_pem);
  Key key(EVP_EC_gen("P-256"));
  // An empty name list is refused here, before front() is used.
  if (!ca_key || !ca_cert || !key || dns_names.empty()) return false;
  Cert cert = NewCertificate(dns_names.front(), key.get());
  if (!cert || X509_set_issuer_name(cert.get(), X509_get_subject_name(ca_cert.get())) != 1) return false;
  std::string names;
  // {"a.test", "b.test"} becomes "DNS:a.test,DNS:b.test".
  for (const std::string& n : dns_names) names += (names.empty() ? "DNS:" : ",DNS:") + n;
  // "keyid:always" fails unless the CA certificate has a subject key identifier, which MakeTestCa
  // adds.
  if (!AddExtension(cert.get(), ca_cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !AddExtension(cert.get(), ca_cert.get(), NID_key_usage, "critical,digitalSignature") ||
      !AddExtension(cert.get(), ca_cert.get(), NID_ext_key_usage, "serverAuth") ||
      !AddExtension(cert.get(), ca_cert.get(), NID_subject_alt_name, names) ||
      !AddExtension(cert.get(), ca_cert.get(), NID_authority_key_identifier, "keyid:always"))
    return false;
  // Signed with the CA's key, while the PEM output gets the server's own.
  if (X509_sign(cert.get(), ca_key.get(), EVP_sha256()) == 0) return false;
  return ToPem(cert.get(), key.get(), server);
}

}  // namespace hbcitest
