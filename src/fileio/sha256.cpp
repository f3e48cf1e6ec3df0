#include "fileio/sha256.h"

#ifdef VEZ_HAVE_OPENSSL
#include <openssl/evp.h>

struct Sha256::State {
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    m_state->ok = m_state->ok && EVP_DigestUpdate(m_state->context, bytes.data(), size_t(bytes.size())) == 1;
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_state->ok || EVP_DigestFinal_ex(m_state->context, digest, &length) != 1)
        return QString();  // no hash rather than a wrong one
    m_state->ok = false;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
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
