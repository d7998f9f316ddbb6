// The output step of the database-writing tools: the file at the path is replaced, and a file the
// writer left half-written is removed.
#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>
#include <functional>

namespace tools {

// Removes what stands at pathArg, then runs write on the path. The exit code: 0 written, 1 not,
// with the reason on stderr after the tool's name.
inline int writeAfresh(const char* tool, const char* pathArg, const std::function<void(const QString&)>& write)
{
    const QString path = QString::fromLocal8Bit(pathArg);
    if (QFile::exists(path) && !QFile::remove(path)) {
        std::fprintf(stderr, "%s: cannot remove %s\n", tool, pathArg);
        return 1;
    }
    try {
        write(path);
    } catch (const std::exception& e) {
        QFile::remove(path);  // never leave a half-written file behind
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
    return 0;
}

}  // namespace tools
