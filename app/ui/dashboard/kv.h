#pragma once

#include "ui/widgets/palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

// One label/value line under a chart: the label and two spaces in the muted colour,
// then the value semi-bold, slightly larger, in equal-width digits.
struct Kv
{
    QString label;
    QString value;
    QColor valueColor = C::textColor;

    bool operator==(const Kv &) const = default;
};

Kv kv(const QString &label, const QString &value, const QColor &valueColor = C::textColor);

// Draws a Kv on one line, both runs on a shared baseline. Reads to a screen reader as
// "{label}: {value}".
class KvLabel : public QWidget
{
    Q_OBJECT
public:
    explicit KvLabel(QWidget *parent = nullptr);

    Kv pair() const { return m_kv; }
    void setPair(const Kv &pair);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kv m_kv;
};
