// Running the built vezcalc from a test, and the small file helpers the command-line tests share.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace clitest {

struct Run {
    int status = -1;  // -1 when vezcalc did not end normally (a crash or a time-out)
    QByteArray out, err;
};

// Starts vezcalc with `args` in `folder` (empty: the test's own), with `environment` changes
// ("NAME=value", or "NAME" alone to remove it).
inline void startVezcalc(QProcess &p, const QStringList &args, const QString &folder = {},
                         const QStringList &environment = {})
{
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &e : environment) {
            const qsizetype eq = e.indexOf(QLatin1Char('='));
            if (eq < 0)
                env.remove(e);
            else
                env.insert(e.left(eq), e.mid(eq + 1));
        }
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(VEZ_BIN_DIR "/vezcalc"), args);
}

// Writes `input` to a started vezcalc, closes its standard input and waits for its end.
inline Run finishVezcalc(QProcess &p, const QByteArray &input = {})
{
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
               p.readAllStandardError()};
}

inline Run vezcalc(const QStringList &args, const QString &folder = {}, const QByteArray &input = {},
                   const QStringList &environment = {})
{
    QProcess p;
    startVezcalc(p, args, folder, environment);
    return finishVezcalc(p, input);
}

// A comma-separated table without its last `fields` fields on each line: two runs' summaries
// compared without the columns that name their own input and log line (sha256,size,log_seq).
inline QByteArray withoutLastFields(const QByteArray &table, int fields = 3)
{
    QByteArray out;
    for (QByteArray line : table.split('\n')) {
        const bool cr = line.endsWith('\r');
        line.chop(cr ? 1 : 0);
        for (int i = 0; i < fields && line.contains(','); ++i)
            line.truncate(line.lastIndexOf(','));
        out += line + (cr ? "\r\n" : "\n");
    }
    out.chop(1);
    return out;
}

// A result file or table without its date line (the third line of the trailer), to compare
// the window's with vezcalc's.
inline QByteArray withoutDate(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    if (lines.size() >= 5)
        lines.removeAt(lines.size() - 5); // the last element is what follows the final line end
    return lines.join('\n');
}

// Writes the whole file; gives its path, or an empty string when it could not be written.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() ? path : QString();
}

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    return writeFile(dir.filePath(name), bytes);
}

// The file's bytes, or none when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace clitest
