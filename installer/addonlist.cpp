/*
 * Reads and extends the host's add-on list. namesModule scans it line by line for the module's
 * caption, and appendModule writes the caption and program lines at its end. Both throw Failure
 * naming the path when the file cannot be opened, read or written.
 */
#include "addonlist.h"

#include "errors.h"

#include <QFile>

namespace setup::addonlist {

namespace {
[[noreturn]] void fail(const char* what, const QString& path)
{
    throw Failure(std::string(what) + ": " + path.toStdString());
}
}  // namespace

bool namesModule(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read", path);
    const QString caption = QString::fromLatin1(kCaption);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // readLine gives an empty array both at the end and on an error, so the device's error
        // tells a failed read from a finished one.
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            fail("cannot read", path);
        // Lines are decoded in the local code page, as the list is written, and matched without
        // regard to case, so "VAZORA-DURIVUREZO" counts as well.
        if (QString::fromLocal8Bit(line).contains(caption, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void appendModule(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        fail("cannot append to", path);
    QByteArray lines;
    if (file.size() > 0) {
        // Only the last byte is read. A list ending in "...exe" without a break gets CR LF first,
        // so the caption starts a line of its own.
        if (!file.seek(file.size() - 1))
            fail("cannot read", path);
        const QByteArray last = file.read(1);
        if (last != "\n" && last != "\r")
            lines += "\r\n";
    }
    lines += QString::fromLatin1(kCaption).toLocal8Bit() + "\r\n";
    lines += QString::fromLatin1(kProgram).toLocal8Bit() + "\r\n";
    // A short write or a failed flush throws, as a refused seek does.
    if (!file.seek(file.size()) || file.write(lines) != lines.size() || !file.flush())
        fail("cannot append to", path);
}

}  // namespace setup::addonlist
