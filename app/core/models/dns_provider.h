#pragma once

#include <QString>

// A public DNS service.
struct DnsProvider
{
    QString name;
    QString primary;
    QString secondary;
    QString hostName;

    bool operator==(const DnsProvider &) const = default;
};
