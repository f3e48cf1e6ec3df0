#pragma once
// SHA-256 of input files (of the bytes read, as they are read) and log lines. Through OpenSSL's libcrypto where the build found it:
// it uses the processor's SHA instructions, about ten times as fast as Qt's own code here
// (a 30 MB year file: 25 ms against 310 ms, longer than the computation itself). Else Qt's.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(QByteArrayView bytes);
    // The digest in lower-case hex; the object is spent afterwards.
    QString hex();

    static QString hexOf(QByteArrayView bytes);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
