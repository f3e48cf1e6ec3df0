/*
 * Frames a file path for the hand-off between program copies, and checks a received buffer against
 * that frame. encode puts the byte count in front of the UTF-8 bytes, most significant byte first.
 * decode accepts the buffer only when it holds exactly one such frame.
 */
#include "app/handoffmessage.h"

#include <QStringDecoder>

namespace HandOffMessage {

namespace {
constexpr qsizetype kPrefix = 4;
}

QByteArray encode(const QString &path)
{
    const QByteArray bytes = path.toUtf8();
    const quint32 n = quint32(bytes.size());
    QByteArray out;
    out.reserve(kPrefix + bytes.size());
    // For example, a 300-byte path gets the prefix 00 00 01 2C.
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + bytes;
}

Status decode(const QByteArray &received, QString &path)
{
    if (received.size() < kPrefix)
        return Status::Incomplete;
    const auto byte = [&received](int i) { return quint32(quint8(received[i])); };
    const quint32 n = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    // A length of zero is refused, so an empty path never arrives.
    if (n == 0 || n > quint32(kMaxPathBytes))
        return Status::Invalid;
    if (received.size() < kPrefix + qsizetype(n))
        return Status::Incomplete;
    // Bytes past the stated length spoil the whole message; they are not kept for a later one.
    if (received.size() > kPrefix + qsizetype(n))
        return Status::Invalid;
    const QByteArray bytes = received.mid(kPrefix);
    if (bytes.contains('\0'))
        return Status::Invalid;
    // A name may start with a byte-order mark like any other character: it is kept.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Status::Invalid;
    path = std::move(text);
    return Status::Complete;
}

} // namespace HandOffMessage
