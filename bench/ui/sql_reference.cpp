// The memory reference of the history writer: the least a Qt program that keeps one
// SQLite file open costs. It opens FILE in WAL mode, writes one row, then waits for the
// end of its standard input, as the writer waits for the program's frames.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

#include <poll.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: ui_sql_reference FILE\n", stderr);
        return 2;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        if (!db.open())
            return 1;
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t(at INTEGER PRIMARY KEY, v INTEGER)"));
        query.exec(QStringLiteral("INSERT INTO t(v) VALUES (1)"));
        char buffer[256];
        pollfd input{STDIN_FILENO, POLLIN, 0};
        while (::poll(&input, 1, -1) > 0 && ::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    }
    return 0;
}
