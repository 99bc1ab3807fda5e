#pragma once

// Months of monitoring written straight into a history file, far quicker than through the
// store: steps at a steady pace with a little jitter, with what a day brings (a lost probe
// now and then, slow answers, an hour of passive checks, forty minutes with the program
// closed, an unstable spell and, every other day, a seven-minute outage), and the state
// changes and outages those make. Deterministic for a seed. Shared by the tests and the
// benchmark of the history's size.
#include "core/history/history_sql.h"
#include "core/models/net_state.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace simulated_history {

// What a minute of the day brings.
struct Minute
{
    bool running = true;
    bool probed = true;
    NetState state = NetState::normal;
};

inline Minute minuteOf(qint64 ms)
{
    const qint64 minute = (ms / 60000) % 1440;
    const qint64 day = ms / 86'400'000;
    if (minute >= 300 && minute < 340)
        return {false, false, NetState::stopped};
    if (minute >= 600 && minute < 660)
        return {true, false, NetState::idle};
    if (day % 2 == 0 && minute >= 900 && minute < 907)
        return {true, true, NetState::offline};
    if (minute >= 1200 && minute < 1204)
        return {true, true, NetState::unstable};
    return {};
}

class Writer
{
public:
    // Opens `file`, giving it the schema when it has none; check ok().
    explicit Writer(const QString &file, QString connection = QStringLiteral("simulated-history"))
        : m_connection(std::move(connection))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(file);
        m_ok = db.open() && history_sql::prepareSchema(db).type() == QSqlError::NoError;
    }
    ~Writer()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            history_sql::checkpoint(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    // Steps every `everySec` from `from` to before `to`, one transaction a day; how many
    // were written (-1 on a failure).
    qint64 write(const QDateTime &from, const QDateTime &to, int everySec)
    {
        QSqlDatabase db = this->db();
        QSqlQuery step(db);
        QSqlQuery change(db);
        QSqlQuery outage(db);
        qint64 written = 0;
        const qint64 end = to.toMSecsSinceEpoch();
        qint64 dayEnd = 0;
        bool open = false;
        for (qint64 at = from.toMSecsSinceEpoch(); at < end; at += qint64(everySec) * 1000) {
            if (at >= dayEnd) {
                if ((open && !db.commit()) || !db.transaction())
                    return -1;
                open = true;
                dayEnd = at + 86'400'000;
                step.prepare(QStringLiteral("INSERT INTO steps VALUES(?,?,?,?,10,?,?,?,?,?)"));
                change.prepare(QStringLiteral("INSERT INTO state_changes VALUES(?,?,?,'simulated')"));
            }
            const qint64 t = at + qint64(next() % 900);
            const Minute minute = minuteOf(t);
            if (!minute.running)
                continue;
            const quint32 roll = next();
            const bool lost = minute.state == NetState::offline || (minute.probed && roll % 40 == 0);
            qint64 sampleUs = 14000 + qint64(roll % 9000) + (roll % 97 == 0 ? 160000 : 0);
            if (minute.state == NetState::unstable)
                sampleUs += 90000 + qint64(roll % 70000);
            if (minute.state != m_state) {
                change.bindValue(0, t);
                change.bindValue(1, int(m_state));
                change.bindValue(2, int(minute.state));
                if (!change.exec())
                    return -1;
                if (minute.state == NetState::offline)
                    outage.prepare(QStringLiteral("INSERT INTO outages(began) VALUES(?)"));
                else if (m_state == NetState::offline)
                    outage.prepare(QStringLiteral("UPDATE outages SET ended = ? WHERE ended IS NULL"));
                if ((minute.state == NetState::offline || m_state == NetState::offline)) {
                    outage.bindValue(0, t);
                    if (!outage.exec())
                        return -1;
                }
                m_state = minute.state;
            }
            step.bindValue(0, t);
            step.bindValue(1, int(minute.state));
            step.bindValue(2, minute.probed ? 1 : 0);
            step.bindValue(3, minute.probed && !lost ? QVariant(sampleUs) : QVariant(QMetaType::fromType<qint64>()));
            // The window's figures, as a real step carries them.
            step.bindValue(4, lost ? 9 : 10);
            step.bindValue(5, qint64(17000 + roll % 3000));
            step.bindValue(6, qint64(14000 + roll % 700));
            step.bindValue(7, sampleUs + qint64(roll % 5000));
            step.bindValue(8, qint64(900 + roll % 2500));
            if (!step.exec())
                return -1;
            ++written;
        }
        return open && !db.commit() ? -1 : written;
    }

private:
    quint32 next()
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return m_seed >> 8;
    }

    QString m_connection;
    bool m_ok = false;
    quint32 m_seed = 12345;
    NetState m_state = NetState::stopped;
};

} // namespace simulated_history
