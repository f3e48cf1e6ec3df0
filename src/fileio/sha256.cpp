#include "fileio/sha256.h"

#ifdef VEZ_HAVE_OPENSSL
// The plain SHA-256 functions, not the EVP interface: the same digest by the same code (the
// processor's SHA instructions where it has them), without what OpenSSL 3 does on a process's
// first EVP call: it reads its configuration file, loads its default provider and fetches the
// digest, about 1.5 ms of CPU, an eighth of vezcalc's run on a one-line file. OpenSSL 3 marks
// these functions deprecated in favour of EVP, and still has them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

struct Sha256::State {
    SHA256_CTX context;
    bool ok = SHA256_Init(&context) == 1;
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    m_state->ok = m_state->ok && SHA256_Update(&m_state->context, bytes.data(), size_t(bytes.size())) == 1;
}

QString Sha256::hex()
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (!m_state->ok || SHA256_Final(digest, &m_state->context) != 1)
        return QString();  // no hash rather than a wrong one
    m_state->ok = false;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex());
}

#else
#include <QCryptographicHash>

struct Sha256::State {
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes) { m_state->hash.addData(bytes); }

QString Sha256::hex() { return QString::fromLatin1(m_state->hash.result().toHex()); }
#endif

QString Sha256::hexOf(QByteArrayView bytes)
{
    Sha256 s;
    s.add(bytes);
    return s.hex();
}
