#include "fileio/wholefile.h"

#include "fileio/fileerrors.h"
#include "fileio/filenames.h"
#include "fileio/platformfile.h"
#include "fileio/sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace WholeFile {

namespace {

WholeFile::Opener &opener()
{
    static WholeFile::Opener instance;
    return instance;
}

// The fingerprints of the reads so far, by absolute path (the files of a summary are read by
// several threads at once).
struct Ledger {
    std::mutex lock;
    std::map<QString, Fingerprint> reads;
};
Ledger &ledger()
{
    static Ledger instance;
    return instance;
}
QString ledgerKey(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

// The files no write may touch, and the streams the user named.
struct Guard {
    std::mutex lock;
    std::vector<std::pair<QString, QString>> protectedFiles;  // path, what it is
    std::vector<QString> streams;
};
Guard &guard()
{
    static Guard instance;
    return instance;
}

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    const QString shown = QDir::toNativeSeparators(path);
    throw vez::FileRefused(vez::ErrPathFileAccess, shown.toStdString(), (shown + QStringLiteral(" ") + why).toStdString());
}

// The number for a write that failed with the system's error `code`.
[[noreturn]] void writeFailed(const QString &path, int code, const char *step)
{
    const int number = PlatformFile::isDiskFull(code)       ? vez::ErrDiskFull
                       : PlatformFile::isAccessDenied(code) ? vez::ErrPermission
                       : code == EIO                        ? vez::ErrDeviceIO
                                                            : vez::ErrPathFileAccess;
    throw vez::VezError(number, (path + QStringLiteral(": ") + QString::fromLatin1(step) + QStringLiteral(" failed: ")
                                 + QString::fromLatin1(vez::errorDescription(number)))
                                    .toStdString());
}

// Every byte, in steps, each write checked; `cancel` drops what was started before the error.
void writeAll(QFileDevice &file, const QString &path, std::string_view content, const std::function<void()> &cancel)
{
    const auto failed = [&](const char *step) {
        const int code = PlatformFile::lastError();
        cancel();
        writeFailed(path, code, step);
    };
    const char *p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const qint64 chunk = qint64(std::min<size_t>(left, size_t(1) << 20));
        const qint64 written = file.write(p, chunk);
        if (written <= 0)
            failed("writing");
        p += written;
        left -= size_t(written);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        failed("flushing");
}

// A link where the file should be (planted in the program's folder, say) would make the program
// overwrite whatever it points to: written through only when the link and the file it leads
// to are both the user's own.
void refuseForeignLink(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return;
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() && PlatformFile::ownedByUser(path))
        throw vez::FileRefused(vez::ErrPathFileAccess, QDir::toNativeSeparators(path).toStdString(),
                               (QDir::toNativeSeparators(path) + QStringLiteral(" is a link to ")
                                + QDir::toNativeSeparators(info.symLinkTarget())
                                + QStringLiteral(", which does not exist (a dangling link): it is not written through."))
                                   .toStdString());
    if (PlatformFile::ownedByUser(path) && !target.isEmpty() && PlatformFile::ownedByUser(target))
        return;
    throw vez::FileRefused(vez::ErrPermission, QDir::toNativeSeparators(path).toStdString(),
                           (QDir::toNativeSeparators(path) + QStringLiteral(" is a link to ")
                            + QDir::toNativeSeparators(info.symLinkTarget())
                            + QStringLiteral(", which is not the user's own file: it is not written through."))
                               .toStdString());
}

} // namespace

void refuseUnlessRegular(const QString &path)
{
    // A FIFO would block the open (or the read) for good, and a device never ends: only what
    // holds a file's bytes is read. A missing file is left to the open, which names it.
    const PlatformFile::Kind kind = PlatformFile::kindOf(path);
    if (kind == PlatformFile::Kind::Regular || kind == PlatformFile::Kind::Missing)
        return;
    const char *what = PlatformFile::kindName(kind);
    throw vez::FileRefused(vez::ErrPathFileAccess, path.toStdString(), std::string("it is ") + what + ", not a file to read");
}

bool sameTarget(const QString &a, const QString &b)
{
    return PlatformFile::sameFile(a, b)
           || QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void protectFromWrites(const QString &path, const QString &what)
{
    std::lock_guard<std::mutex> g(guard().lock);
    const std::pair<QString, QString> file(path, what);
    if (std::find(guard().protectedFiles.begin(), guard().protectedFiles.end(), file) == guard().protectedFiles.end())
        guard().protectedFiles.push_back(file);
}

void protectOnly(const QString &path, const QString &what)
{
    std::lock_guard<std::mutex> g(guard().lock);
    std::erase_if(guard().protectedFiles, [&](const auto &file) { return file.second == what; });
    if (!path.isEmpty())
        guard().protectedFiles.emplace_back(path, what);
}

void allowStream(const QString &path)
{
    std::lock_guard<std::mutex> g(guard().lock);
    guard().streams.push_back(path);
}

QString protectedAs(const QString &path)
{
    std::lock_guard<std::mutex> g(guard().lock);
    for (const auto &[file, what] : guard().protectedFiles)
        if (sameTarget(path, file))
            return what;
    return QString();
}

namespace {

bool streamAllowed(const QString &path)
{
    std::lock_guard<std::mutex> g(guard().lock);
    return std::any_of(guard().streams.begin(), guard().streams.end(),
                       [&](const QString &s) { return sameTarget(path, s); });
}

} // namespace

void refuseTarget(const QString &path)
{
    if (const QString what = protectedAs(path); !what.isEmpty())
        refuse(path, QStringLiteral("is ") + what + QStringLiteral(": it is not written over."));
    const PlatformFile::Kind kind = PlatformFile::kindOf(path);
    const bool stream = kind == PlatformFile::Kind::Fifo || kind == PlatformFile::Kind::CharDevice
                        || kind == PlatformFile::Kind::BlockDevice;
    // Never opened unless named as a stream: the open of a FIFO waits for its reader (who would
    // read the results), a device or socket is no file.
    if ((stream && !streamAllowed(path)) || kind == PlatformFile::Kind::Socket)
        refuse(path, QStringLiteral("is ") + QString::fromLatin1(PlatformFile::kindName(kind))
                         + QStringLiteral(", not a regular file: it is not opened for writing."));
}

Writer::Writer(const QString &path) : m_path(path)
{
    refuseTarget(path);
    switch (const PlatformFile::Kind kind = PlatformFile::kindOf(path)) {
    case PlatformFile::Kind::Fifo:
    case PlatformFile::Kind::CharDevice:
    case PlatformFile::Kind::BlockDevice: {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw vez::fileError(path, file->error(), QIODevice::WriteOnly);
        m_file = std::move(file);
        return;
    }
    case PlatformFile::Kind::Regular:
    case PlatformFile::Kind::Missing:
        break;
    case PlatformFile::Kind::Folder:
        throw vez::fileError(path, QFileDevice::OpenError, QIODevice::WriteOnly);
    default:
        throw vez::VezError(vez::ErrPathFileAccess,
                            path.toStdString() + ": " + PlatformFile::kindName(kind) + ", not a file to write");
    }
    refuseForeignLink(path);
    const QFileInfo info(path);
    // Replacing the file through a temporary would get round a write-protected file.
    if (info.exists() && !info.isWritable())
        throw vez::fileError(path, QFileDevice::PermissionsError, QIODevice::WriteOnly);
    auto file = std::make_unique<QSaveFile>(path);
    // A writable file in a folder that takes no new file (no room for the temporary) is
    // written in place, as it always was there; everywhere else the old file stays until the
    // new one is whole.
    const QFileInfo folder(info.absolutePath());
    file->setDirectWriteFallback(info.exists() && folder.isDir() && !folder.isWritable());
    // Unbuffered: a write that does not reach the file fails here, not in a later flush that
    // might not say so.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw vez::fileError(path, file->error(), QIODevice::WriteOnly);
    m_save = file.get();
    m_file = std::move(file);
}

Writer::~Writer()
{
    if (m_save)
        m_save->cancelWriting();
}

void Writer::append(std::string_view content)
{
    writeAll(*m_file, m_path, content, [this] {
        if (m_save)
            m_save->cancelWriting();
    });
}

void Writer::commit()
{
    // A pipe, a FIFO or a device (standard output, /dev/null) takes the bytes as they come:
    // there is no file to replace, and nothing to sync.
    if (!m_save)
        return;
    QSaveFile &file = *m_save;
    m_save = nullptr;
    if (!PlatformFile::syncToDisk(file.handle())) {
        const int code = PlatformFile::lastError();
        file.cancelWriting();
        writeFailed(m_path, code, "syncing");
    }
    if (!file.commit())
        throw vez::fileError(m_path, file.error(), QIODevice::WriteOnly);
}

void write(const QString &path, std::string_view content)
{
    Writer file(path);
    file.append(content);
    file.commit();
}

namespace {

// Files this big are hashed while they are read: each piece as soon as it is in, on a thread of
// its own, so the hash is done about when the read is, not after it.
constexpr qint64 kHashBehindBytes = qint64(4) << 20;
// A step of the read is small enough that its bytes are still in the cache when whoever
// watches the read looks at them.
constexpr size_t kReadStep = size_t(256) << 10;

// Hashes the first bytes of a buffer as the read reports them. The bytes reported must stay
// where they are, unchanged, until finish().
class HashBehind {
public:
    HashBehind(const char *bytes, Sha256 &hash) : m_bytes(bytes), m_hash(hash), m_thread([this] { run(); }) {}
    ~HashBehind() { finish(); }
    HashBehind(const HashBehind &) = delete;
    HashBehind &operator=(const HashBehind &) = delete;
    // The first `have` bytes are in.
    void reached(size_t have)
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_have = have;
        }
        m_wake.notify_one();
    }
    // Waits until every byte reported is hashed; returns how many that is.
    size_t finish()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_done = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_hashed;
    }

private:
    void run()
    {
        for (;;) {
            size_t to;
            bool done;
            {
                std::unique_lock<std::mutex> l(m_lock);
                m_wake.wait(l, [this] { return m_done || m_have > m_hashed; });
                to = m_have;
                done = m_done;
            }
            if (to > m_hashed) {
                hashPieces(to);
                m_hashed = to;
            } else if (done) {
                return;
            }
        }
    }
    // The bytes up to `to`, a piece at a time, the next piece asked for while this one is
    // hashed: the read has just written them on another processor, whose cache holds them.
    void hashPieces(size_t to)
    {
        constexpr size_t kPiece = size_t(16) << 10;
        for (size_t at = m_hashed; at < to;) {
            const size_t end = std::min(to, at + kPiece);
            for (size_t ahead = end; ahead < std::min(to, end + kPiece); ahead += 64)
                __builtin_prefetch(m_bytes + ahead);
            m_hash.add(QByteArrayView(m_bytes + at, qsizetype(end - at)));
            at = end;
        }
    }
    const char *m_bytes;
    Sha256 &m_hash;
    std::mutex m_lock;
    std::condition_variable m_wake;
    size_t m_have = 0;
    size_t m_hashed = 0;  // the hashing thread's, read after it is joined
    bool m_done = false;
    std::thread m_thread;  // last: started once the members above are set
};

// readDevice(), adding every byte delivered to `hash` when one is given and telling `watch` of
// every step.
std::string readHashed(QIODevice &device, const QString &path, qint64 maxBytes, Sha256 *hash, ReadWatch *watch)
{
    const qint64 expected = device.isSequential() ? 0 : device.size();
    if (expected > maxBytes)
        throw vez::FileTooLarge(path.toStdString(), (unsigned long long)expected, (unsigned long long)maxBytes);
    std::string out;
    // A big file's buffer on large pages: a 30 MB file then costs some fifteen page faults
    // instead of seven thousand.
    const size_t size = size_t(std::max<qint64>(expected, 0));
    out.reserve(size);
    PlatformFile::adviseLargePages(out.data(), out.capacity());
    // The buffer grows a step ahead of the read, in the room reserved (it never moves): the
    // zeros a step is made of are still in the cache when the read writes over them, instead
    // of the whole buffer being filled with zeros first and then read into again.
    const auto growStep = [&] { out.resize(std::min(size, out.size() + kReadStep)); };
    growStep();
    size_t have = 0;
    size_t hashed = 0;  // the bytes the thread behind the read has hashed
    std::optional<HashBehind> behind;
    if (hash && expected >= kHashBehindBytes)
        behind.emplace(out.data(), *hash);
    const auto readError = [&] {
        return vez::VezError(vez::ErrDeviceIO, path.toStdString() + ": " + device.errorString().toStdString());
    };
    for (;;) {
        if (have == out.size() && out.size() < size)
            growStep();
        if (have == out.size()) {
            // The buffer may move from here on: the hash behind the read ends, the rest is hashed below.
            if (behind) {
                hashed = behind->finish();
                behind.reset();
            }
            // Full: the end of the file is usually here. Look with a small read first, so a file
            // read whole is never copied into a buffer of twice its size just to find its end.
            char probe[4096];
            const qint64 n = device.read(probe, qint64(sizeof probe));
            if (n < 0)
                throw readError();
            if (n == 0)
                break;
            // Past the size it had when opened (or a device of unknown size): read on in steps.
            if (qint64(out.size()) + n > maxBytes)
                throw vez::FileTooLarge(path.toStdString(), (unsigned long long)(qint64(out.size()) + n),
                                        (unsigned long long)maxBytes);
            out.append(probe, size_t(n));
            have += size_t(n);
            if (watch)
                watch->arrived(out.data(), have);
            out.resize(size_t(std::min<qint64>(maxBytes, qint64(out.size()) + (qint64(1) << 16))));
            continue;
        }
        const size_t room = out.size() - have;
        const qint64 n = device.read(out.data() + have, qint64(room));
        if (n < 0)
            throw readError();
        if (n == 0)
            break;
        have += size_t(n);
        if (behind)
            behind->reached(have);
        if (watch)
            watch->arrived(out.data(), have);
    }
    if (behind) {
        hashed = behind->finish();
        behind.reset();
    }
    if (hash && have > hashed)
        hash->add(QByteArrayView(out.data() + hashed, qsizetype(have - hashed)));
    const QFileDevice *file = qobject_cast<const QFileDevice *>(&device);
    if ((file && file->error() != QFileDevice::NoError) || qint64(have) < expected)
        throw vez::VezError(vez::ErrDeviceIO, path.toStdString() + ": the file could not be read to its end");
    out.resize(have);
    if (watch)
        watch->ended(out.data(), have);
    return out;
}

void noteFingerprint(const QString &path, Fingerprint f)
{
    const QString key = ledgerKey(path);
    std::lock_guard<std::mutex> g(ledger().lock);
    ledger().reads[key] = std::move(f);
}

} // namespace

std::string readDevice(QIODevice &device, const QString &path, qint64 maxBytes)
{
    return readHashed(device, path, maxBytes, nullptr, nullptr);
}

std::string read(const QString &path, qint64 maxBytes) { return read(path, maxBytes, nullptr); }

std::string read(const QString &path, qint64 maxBytes, ReadWatch *watch)
{
    std::unique_ptr<QIODevice> device = opener() ? opener()(path) : nullptr;
    if (!device) {
        refuseUnlessRegular(path);
        auto file = std::make_unique<QFile>(path);
        if (FileNames::hasKeptBytes(path)) {
            // A name that is no UTF-8: opened by its very bytes, which Qt's open would change.
            const int handle = FileNames::openForReading(path);
            if (handle < 0 || !file->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                throw vez::fileError(FileNames::shown(path), PlatformFile::isAccessDenied(PlatformFile::lastError())
                                                                 ? QFileDevice::PermissionsError
                                                                 : QFileDevice::OpenError,
                                     QIODevice::ReadOnly);
        } else if (!file->open(QIODevice::ReadOnly)) {
            throw vez::fileError(*file);
        }
        device = std::move(file);
    }
    Sha256 hash;
    std::string bytes = readHashed(*device, path, maxBytes, &hash, watch);
    noteFingerprint(path, Fingerprint{qint64(bytes.size()), hash.hex()});
    return bytes;
}

void noteRead(const QString &path, std::string_view bytes)
{
    noteFingerprint(path,
                    Fingerprint{qint64(bytes.size()), Sha256::hexOf(QByteArrayView(bytes.data(), qsizetype(bytes.size())))});
}

void forgetRead(const QString &path)
{
    const QString key = ledgerKey(path);
    std::lock_guard<std::mutex> g(ledger().lock);
    ledger().reads.erase(key);
}

std::optional<Fingerprint> lastRead(const QString &path)
{
    const QString key = ledgerKey(path);
    std::lock_guard<std::mutex> g(ledger().lock);
    const auto it = ledger().reads.find(key);
    if (it == ledger().reads.end())
        return std::nullopt;
    return it->second;
}

void setOpenerForTests(Opener o) { opener() = std::move(o); }

} // namespace WholeFile
