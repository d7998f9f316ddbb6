/*
 * Keeps one database and one recordset opened from m_recordSource, and forwards the recordset's
 * changes to a single listener and to a list of numbered listeners. refresh() must succeed before
 * recordset() returns anything. It reopens the database only when the name set differs from the
 * path opened. Every refresh ends with a Reset notification, whether it failed or not.
 */
#include "jet.h"

#include <QFileInfo>

namespace jet {
namespace {

// Compares absolute paths, so a relative name and the absolute path it resolves to count as one
// file.
bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

void DataControl::setDatabase(std::shared_ptr<Database> database)
{
    m_database = std::move(database);
    // m_databaseName starts equal to the opened path, so the next refresh keeps this database
    // instead of opening it again.
    m_openedPath = m_database ? m_database->path() : QString();
    m_databaseName = m_openedPath;
}

void DataControl::refresh()
{
    try {
        if (!m_database || !samePath(m_openedPath, m_databaseName)) {
            // Both are released before the open; if the open throws, the control is left with
            // neither.
            m_recordset.reset();
            m_database.reset();
            m_database = Database::open(m_databaseName, m_password);
            m_openedPath = m_databaseName;
        }
        auto recordset = m_database->openRecordset(m_recordSource);
        recordset->setListener([this](Change change, int position) { notify(change, position); });
        m_recordset = std::move(recordset);
    } catch (...) {
        m_recordset.reset();
        notify(Change::Reset, -1);
        throw;
    }
    notify(Change::Reset, -1);
}

Recordset& DataControl::recordset()
{
    if (!m_recordset)
        throw Error(ErrorKind::InvalidState, QStringLiteral("El origen de datos no está abierto"));
    return *m_recordset;
}

void DataControl::setListener(Listener listener)
{
    m_listener = std::move(listener);
}

int DataControl::addListener(Listener listener)
{
    // Each call takes the next id, so an id removed earlier is not handed out again.
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void DataControl::removeListener(int id)
{
    // An unknown id removes nothing.
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void DataControl::notify(Change change, int position)
{
    // A copy: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    // The single listener hears first, then the list in the order added; a throwing listener does
    // not keep the others from hearing.
    try {
        if (m_listener)
            m_listener(change, position);
    } catch (...) {
    }
    for (const auto& l : listeners) {
        try {
            l.second(change, position);
        } catch (...) {
        }
    }
}

}  // namespace jet
